#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora {

// Draws a mark on the control of one window that has the focus, whether the focus came by
// key, by mouse or from code. Styles such as Fusion mark buttons and text areas only after a
// key moved the focus, so a window that opens with the focus somewhere showed none.
// Line edits are left to the style, which marks them always.
class Fokusmarke : public QObject
{
    Q_OBJECT

public:
    explicit Fokusmarke(QWidget& fenster);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Folge(QWidget* neu);

    QWidget& m_Fenster;
    QPointer<QWidget> m_Ziel;
};

} // namespace velmora
