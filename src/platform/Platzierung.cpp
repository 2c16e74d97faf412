#include "platform/Platzierung.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velmora {

namespace {

QMargins Rahmen(const QWidget& fenster)
{
    const QRect innen = fenster.geometry();
    const QRect aussen = fenster.frameGeometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(),
            aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
}

bool IstAufDemSchirm(const QWidget& fenster)
{
    const QWindow* handle = fenster.windowHandle();
    return handle != nullptr && handle->isExposed();
}

// The frame the window has, or before it is on the screen the one its parent window got
// from the same window manager.
QMargins ErwarteterRahmen(const QWidget& fenster)
{
    if (IstAufDemSchirm(fenster) || fenster.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return Rahmen(fenster);
    }
    const QWidget* eltern = fenster.parentWidget();
    if (eltern != nullptr && IstAufDemSchirm(*eltern->window())) {
        return Rahmen(*eltern->window());
    }
    return {};
}

QPoint Platziere(QWidget& fenster, const QRect& ziel)
{
    const QSize groesse = fenster.size().grownBy(ErwarteterRahmen(fenster));
    QPoint ecke(ziel.x() + (ziel.width() - groesse.width()) / 2,
                ziel.y() + (ziel.height() - groesse.height()) / 2);
    const QScreen* bildschirm = QGuiApplication::screenAt(ziel.center());
    if (bildschirm == nullptr) {
        bildschirm = fenster.screen();
    }
    if (bildschirm != nullptr) {
        const QRect frei = bildschirm->availableGeometry();
        ecke.setX(std::max(frei.left(), std::min(ecke.x(), frei.right() + 1 - groesse.width())));
        ecke.setY(std::max(frei.top(), std::min(ecke.y(), frei.bottom() + 1 - groesse.height())));
    }
    // A top-level window's position is the position of its frame.
    fenster.move(ecke);
    return ecke;
}

// Places the window again when it first appears on the screen, then goes; a window that
// was moved elsewhere meanwhile stays where it was put.
class Nachplatzierung : public QObject
{
public:
    static constexpr QLatin1StringView Name{"Nachplatzierung"};

    Nachplatzierung(QWidget& fenster, std::function<QRect()> ziel, QPoint ecke)
        : QObject(&fenster), m_Fenster(&fenster), m_Ziel(std::move(ziel)), m_Ecke(ecke)
    {
        setObjectName(Name);
        fenster.installEventFilter(this);
        Beobachte();
    }

    void SetzeZiel(std::function<QRect()> ziel, QPoint ecke)
    {
        m_Ziel = std::move(ziel);
        m_Ecke = ecke;
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (objekt == m_Fenster && ereignis->type() == QEvent::Show) {
            Beobachte();
        } else if (ereignis->type() == QEvent::Expose && m_Fenster != nullptr &&
                   objekt == m_Fenster->windowHandle() && IstAufDemSchirm(*m_Fenster)) {
            m_Fenster->removeEventFilter(this);
            m_Handle->removeEventFilter(this);
            // A window that appears maximised keeps the place the window manager gave it.
            if (m_Fenster->pos() == m_Ecke &&
                !(m_Fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                Platziere(*m_Fenster, m_Ziel());
            }
            deleteLater();
        }
        return false;
    }

private:
    // The window system's window exists from the first showing on.
    void Beobachte()
    {
        if (QWindow* handle = m_Fenster->windowHandle(); handle != nullptr && handle != m_Handle) {
            handle->installEventFilter(this);
            m_Handle = handle;
        }
    }

    QPointer<QWidget> m_Fenster;
    QPointer<QWindow> m_Handle;
    std::function<QRect()> m_Ziel;
    QPoint m_Ecke;
};

} // namespace

void ZentriereUeber(QWidget& fenster, std::function<QRect()> ziel)
{
    const QPoint ecke = Platziere(fenster, ziel());
    if (IstAufDemSchirm(fenster)) {
        return;
    }
    if (auto* offen =
            fenster.findChild<QObject*>(Nachplatzierung::Name, Qt::FindDirectChildrenOnly)) {
        static_cast<Nachplatzierung*>(offen)->SetzeZiel(std::move(ziel), ecke);
    } else {
        new Nachplatzierung(fenster, std::move(ziel), ecke);
    }
}

} // namespace velmora
