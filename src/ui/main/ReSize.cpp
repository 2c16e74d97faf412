/*
 * Keeps each managed control with its design rectangle, design font and button icon size. On each
 * resize of the watched surface it recomputes the horizontal and vertical factors and places every
 * control by them. Fonts and icons are applied again only when the smaller factor has changed.
 * Merke applies the current scale at once, so a control added after a resize still matches the
 * others.
 */
#include "ui/main/ReSize.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

QFont Skaliert(QFont schrift, double faktor)
{
    // Point sizes scale as fractions. A pixel size is rounded and kept at least 1, so 9 px at 0.05
    // gives 1 rather than 0.
    if (schrift.pointSizeF() > 0) {
        schrift.setPointSizeF(schrift.pointSizeF() * faktor);
    } else if (schrift.pixelSize() > 0) {
        schrift.setPixelSize(std::max(1, qRound(schrift.pixelSize() * faktor)));
    }
    return schrift;
}

} // namespace

ReSize::ReSize(QWidget* flaeche, QSize entwurfsGroesse)
    : QObject(flaeche), m_Flaeche(flaeche), m_EntwurfsGroesse(entwurfsGroesse)
{
    flaeche->installEventFilter(this);
}

void ReSize::Merke(QWidget* steuerelement, QRect rechteck)
{
    QSize bild;
    // Only a button records an icon size; for any other control it stays empty and is never used.
    if (const auto* knopf = qobject_cast<const QAbstractButton*>(steuerelement)) {
        bild = knopf->iconSize();
    }
    m_Eintraege.append({steuerelement, rechteck, steuerelement->font(), bild});
    Platziere(m_Eintraege.constLast());
    Zeige(m_Eintraege.constLast());
}

QFont ReSize::Schrift(const QWidget* steuerelement) const
{
    const Eintrag* e = Finde(steuerelement);
    return e != nullptr ? e->schrift : steuerelement->font();
}

void ReSize::SetzeSchrift(QWidget* steuerelement, const QFont& entwurf)
{
    for (auto& e : m_Eintraege) {
        if (e.steuerelement == steuerelement) {
            e.schrift = entwurf;
            Zeige(e);
            return;
        }
    }
    steuerelement->setFont(entwurf);
}

const ReSize::Eintrag* ReSize::Finde(const QWidget* steuerelement) const
{
    const auto e = std::find_if(m_Eintraege.cbegin(), m_Eintraege.cend(),
                                [&](const Eintrag& e) { return e.steuerelement == steuerelement; });
    return e != m_Eintraege.cend() ? &*e : nullptr;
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
    // For example, a design size of 400×300 in an 800×450 surface gives Sx 2, Sy 1.5 and a font
    // factor of 1.5.
    m_Sx = double(m_Flaeche->width()) / m_EntwurfsGroesse.width();
    m_Sy = double(m_Flaeche->height()) / m_EntwurfsGroesse.height();
    const double faktor = std::min(m_Sx, m_Sy);
    // When a resize leaves the smaller factor unchanged, controls are only moved, and their fonts
    // and icons are not set again.
    const bool neuerFaktor = faktor != std::exchange(m_Faktor, faktor);
    for (const auto& e : m_Eintraege) {
        Platziere(e);
        if (neuerFaktor) {
            Zeige(e);
        }
    }
}

void ReSize::Platziere(const Eintrag& e) const
{
    const QRect& r = e.rechteck;
    e.steuerelement->setGeometry(qRound(r.x() * m_Sx), qRound(r.y() * m_Sy),
                                 qRound(r.width() * m_Sx), qRound(r.height() * m_Sy));
}

void ReSize::Zeige(const Eintrag& e) const
{
    const QFont schrift = Skaliert(e.schrift, m_Faktor);
    // Compared first, so that a font equal to the current one is not set again.
    if (e.steuerelement->font() != schrift) {
        e.steuerelement->setFont(schrift);
    }
    if (auto* knopf = qobject_cast<QAbstractButton*>(e.steuerelement)) {
        knopf->setIconSize(e.bild * m_Faktor);
    }
}

} // namespace velmora
