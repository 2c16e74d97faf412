#pragma once

#include <QWidget>

namespace velmora {

// A plain container whose hidden controls a screen reader does not meet: the design keeps
// controls that are never shown (the mode options, the path label), and Qt would list them
// among its children all the same.
class SichtbareFlaeche : public QWidget
{
    Q_OBJECT

public:
    explicit SichtbareFlaeche(QWidget* eltern = nullptr);
};

} // namespace velmora
