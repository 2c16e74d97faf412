#pragma once

#include <QToolButton>

namespace velmora {

// A toolbar button of the main window. A mouse click or a key runs its command at once, as
// any button does; pressed through the accessibility interface, the command runs only after
// the press has been answered, since a command that shows a modal message would otherwise
// hold the screen reader's request until the message closes.
class Befehlsknopf : public QToolButton
{
    Q_OBJECT

public:
    explicit Befehlsknopf(QWidget* eltern = nullptr);
};

} // namespace velmora
