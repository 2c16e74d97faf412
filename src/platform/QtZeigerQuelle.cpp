#include "platform/QtZeigerQuelle.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace velmora {

QtZeigerQuelle::QtZeigerQuelle(bool nurInnen) : m_NurInnen(nurInnen) {}

bool QtZeigerQuelle::ZeigerNurInnen()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint QtZeigerQuelle::HoleZeigerposition()
{
    m_ZeigerSpur.Beobachte();
    if (m_ZeigerSpur.Fenster() != nullptr) {
        return m_ZeigerSpur.Position();
    }
    return QCursor::pos();
}

// Qt's innermost widget under a point is often an inner part of a control: an editor's
// viewport, a scroll area's scroll bar and its container. Our controls carry names of their
// own, Qt's inner parts none or one beginning with "qt_"; so walk up to the nearest widget
// with such a name of its own, or to the window. A main window's central widget is the
// window's own surface, not a control.
QWidget* QtZeigerQuelle::FindeFensterAmPunkt(QPoint punkt)
{
    QWidget* widget = nullptr;
    QWidget* fenster = punkt == m_ZeigerSpur.Position() ? m_ZeigerSpur.Fenster() : nullptr;
    if (fenster != nullptr) {
        widget = fenster->childAt(fenster->mapFromGlobal(punkt));
        if (widget == nullptr) {
            widget = fenster;
        }
    } else if (m_NurInnen) {
        // Left our windows: the position Qt last saw lies on one of them still.
        return nullptr;
    } else {
        widget = QApplication::widgetAt(punkt);
    }
    while (widget != nullptr && !widget->isWindow()) {
        const QString name = widget->objectName();
        const auto* hauptfenster = qobject_cast<const QMainWindow*>(widget->parentWidget());
        const bool flaeche = hauptfenster != nullptr && hauptfenster->centralWidget() == widget;
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !flaeche) {
            break;
        }
        widget = widget->parentWidget();
    }
    return widget;
}

QSize QtZeigerQuelle::HoleBildschirmGroesse(QPoint punkt)
{
    const QScreen* bildschirm = QGuiApplication::screenAt(punkt);
    if (bildschirm == nullptr) {
        bildschirm = QGuiApplication::primaryScreen();
    }
    if (bildschirm == nullptr) {
        return {};
    }
    const QRect flaeche = bildschirm->geometry();
    return {flaeche.x() + flaeche.width(), flaeche.y() + flaeche.height()};
}

} // namespace velmora
