#include "ui/main/ReSize.h"

#include <QEvent>
#include <QWidget>

namespace velmora {

ReSize::ReSize(QWidget* flaeche, QSize entwurfsGroesse)
    : QObject(flaeche), m_Flaeche(flaeche), m_EntwurfsGroesse(entwurfsGroesse)
{
    flaeche->installEventFilter(this);
}

void ReSize::Merke(QWidget* steuerelement, QRect rechteck)
{
    m_Eintraege.append({steuerelement, rechteck});
    steuerelement->setGeometry(rechteck);
}

bool ReSize::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_Flaeche && ereignis->type() == QEvent::Resize) {
        Ordne();
    }
    return QObject::eventFilter(objekt, ereignis);
}

void ReSize::Ordne()
{
    const double sx = double(m_Flaeche->width()) / m_EntwurfsGroesse.width();
    const double sy = double(m_Flaeche->height()) / m_EntwurfsGroesse.height();
    for (const auto& e : m_Eintraege) {
        const QRect& r = e.rechteck;
        e.steuerelement->setGeometry(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx),
                                     qRound(r.height() * sy));
    }
}

} // namespace velmora
