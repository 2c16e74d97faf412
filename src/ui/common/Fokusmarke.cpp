#include "ui/common/Fokusmarke.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace velmora {

Fokusmarke::Fokusmarke(QWidget& fenster) : QObject(&fenster), m_Fenster(fenster)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* neu) { Folge(neu); });
    Folge(QApplication::focusWidget());
}

void Fokusmarke::Folge(QWidget* neu)
{
    if (neu != nullptr && (neu->window() != &m_Fenster || qobject_cast<QLineEdit*>(neu))) {
        neu = nullptr;
    }
    if (neu == m_Ziel) {
        return;
    }
    if (m_Ziel != nullptr) {
        m_Ziel->removeEventFilter(this);
        m_Ziel->update();
    }
    m_Ziel = neu;
    if (m_Ziel != nullptr) {
        m_Ziel->installEventFilter(this);
        m_Ziel->update();
    }
}

bool Fokusmarke::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt != m_Ziel || ereignis->type() != QEvent::Paint || !m_Ziel->hasFocus()) {
        return false;
    }
    // The control draws itself first; the mark goes on top, on its edge.
    static_cast<QObject*>(m_Ziel)->event(ereignis);
    QPainter maler(m_Ziel);
    // The text colour of the control's own ground, which its palette pairs with it in light
    // and dark styles alike.
    const bool knopf = qobject_cast<QAbstractButton*>(m_Ziel) != nullptr;
    const QColor farbe = m_Ziel->palette().color(knopf ? QPalette::ButtonText : QPalette::Text);
    QPen stift(farbe, knopf ? 1 : 2);
    stift.setStyle(knopf ? Qt::DotLine : Qt::SolidLine);
    maler.setPen(stift);
    maler.setBrush(Qt::NoBrush);
    const QRect rand =
        knopf ? m_Ziel->rect().adjusted(3, 3, -4, -4) : m_Ziel->rect().adjusted(1, 1, -1, -1);
    maler.drawRect(rand);
    return true;
}

} // namespace velmora
