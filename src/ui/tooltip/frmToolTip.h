#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace velmora {

class modToolTip;

// The borderless tooltip window. It never takes the focus and has no task-bar entry; its
// timer drives the hover tracker.
class frmToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit frmToolTip(modToolTip& modul);

    QTimer* tmrToolTip = nullptr;
    QLabel* lblToolTip = nullptr;
};

} // namespace velmora
