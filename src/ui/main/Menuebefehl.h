#pragma once

#include <QAction>

namespace velmora {

// An item of the main window's menus. Chosen with the mouse or a key it runs its command at
// once; chosen through the accessibility interface, the command runs only after the request
// has been answered, so that a command showing a modal message does not hold the screen
// reader until the message closes.
class Menuebefehl : public QAction
{
    Q_OBJECT

public:
    Menuebefehl(const QString& text, QObject* eltern);
};

} // namespace velmora
