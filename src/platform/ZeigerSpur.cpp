#include "platform/ZeigerSpur.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace velmora {

ZeigerSpur::ZeigerSpur()
{
    Beobachte();
}

void ZeigerSpur::Beobachte()
{
    if (!m_Beobachtet && qApp != nullptr) {
        qApp->installEventFilter(this);
        m_Beobachtet = true;
    }
}

QWidget* ZeigerSpur::Fenster() const
{
    // A held button can mean a drag or a grab, and a modal window swallows the events of
    // the windows it blocks: then the last event may be stale.
    if (m_Widget == nullptr || QGuiApplication::mouseButtons() != Qt::NoButton ||
        QGuiApplication::modalWindow() != nullptr) {
        return nullptr;
    }
    // Under a grab a window gets the motion outside it as well.
    if (!m_Widget->isVisible() || !m_Widget->geometry().contains(m_Position)) {
        return nullptr;
    }
    return m_Widget;
}

bool ZeigerSpur::eventFilter(QObject* objekt, QEvent* ereignis)
{
    switch (ereignis->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (objekt->isWindowType()) {
            auto* fenster = static_cast<QWindow*>(objekt);
            m_Position = static_cast<QSinglePointEvent*>(ereignis)->globalPosition().toPoint();
            if (fenster != m_Fenster) {
                m_Fenster = fenster;
                m_Widget = QWidget::find(fenster->winId());
            }
        }
        break;
    case QEvent::Leave:
        if (objekt == m_Fenster) {
            m_Fenster = nullptr;
            m_Widget = nullptr;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace velmora
