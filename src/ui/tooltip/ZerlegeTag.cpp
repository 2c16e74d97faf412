#include "ui/tooltip/ZerlegeTag.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora {

namespace {

// The field behind the first occurrence of marker, up to the first terminator behind it.
// A missing marker counts as found at the very start, so the field then begins with the
// fourth character of the tag.
QStringView Feld(QStringView tag, QStringView marker, char16_t terminator)
{
    const qsizetype fund = tag.indexOf(marker);
    const qsizetype anfang = std::min(fund < 0 ? qsizetype(3) : fund + marker.size(), tag.size());
    QStringView feld = tag.sliced(anfang);
    const qsizetype ende = feld.indexOf(terminator);
    return ende < 0 ? feld : feld.first(ende);
}

bool IstZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The leading decimal number of the field, rounded half to even and held within the signed
// 32-bit range; a field without a leading number reads as 0.
std::uint32_t Zahlenwert(QStringView feld)
{
    qsizetype i = 0;
    while (i < feld.size() && feld[i] == u' ') {
        ++i;
    }
    bool negativ = false;
    if (i < feld.size() && (feld[i] == u'+' || feld[i] == u'-')) {
        negativ = feld[i] == u'-';
        ++i;
    }
    if (i >= feld.size() || !IstZiffer(feld[i])) {
        return 0;
    }

    // Anything beyond 2^31 saturates, so the magnitude stops growing well above it.
    constexpr std::int64_t Deckel = std::int64_t(1) << 40;
    std::int64_t betrag = 0;
    for (; i < feld.size() && IstZiffer(feld[i]); ++i) {
        betrag = std::min(Deckel, betrag * 10 + (feld[i].unicode() - u'0'));
    }

    if (i + 1 < feld.size() && feld[i] == u'.' && IstZiffer(feld[i + 1])) {
        const int ersteStelle = feld[i + 1].unicode() - u'0';
        bool mehrAlsHalb = false;
        for (qsizetype k = i + 2; k < feld.size() && IstZiffer(feld[k]); ++k) {
            if (feld[k] != u'0') {
                mehrAlsHalb = true;
                break;
            }
        }
        const bool aufrunden = ersteStelle > 5 || (ersteStelle == 5 && mehrAlsHalb) ||
                               (ersteStelle == 5 && betrag % 2 != 0);
        if (aufrunden) {
            ++betrag;
        }
    }

    const std::int64_t wert = negativ ? -betrag : betrag;
    const auto begrenzt = std::clamp<std::int64_t>(wert, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max());
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(begrenzt));
}

std::uint32_t Hintergrundfarbe(QStringView feld)
{
    std::uint32_t farbe = 0;
    if (feld == u"A") {
        farbe = 0xFFFF80;
    } else if (feld == u"G") {
        farbe = 0x80FF80;
    } else if (feld == u"Y") {
        farbe = 0x80FFFF;
    } else if (feld == u"W") {
        farbe = 0xD7FFFF;
    } else if (feld == u"V") {
        farbe = 0xFFFFFF;
    } else {
        farbe = Zahlenwert(feld);
    }
    return farbe == 0 ? StandardTipFarbe : farbe;
}

std::uint32_t Schriftfarbe(QStringView feld)
{
    if (feld == u"0") {
        return 0x000000;
    }
    if (feld == u"B") {
        return 0x800000;
    }
    if (feld == u"G") {
        return 0x00FF00;
    }
    if (feld == u"R") {
        return 0x0000FF;
    }
    return Zahlenwert(feld);
}

TipFont Schriftstil(QStringView feld)
{
    if (feld == u"B") {
        return TipFont::Bold;
    }
    if (feld == u"I") {
        return TipFont::Italic;
    }
    if (feld == u"X") {
        return TipFont::BoldItalic;
    }
    if (feld == u"V") {
        return TipFont::TimesNewRoman10;
    }
    return TipFont::Plain;
}

} // namespace

std::optional<TipInfo> ZerlegeTag(QStringView tag)
{
    constexpr QStringView TextMarker = u"TT:[";
    const qsizetype textAnfang = tag.indexOf(TextMarker);
    if (textAnfang < 0) {
        return std::nullopt;
    }
    QStringView text = tag.sliced(textAnfang + TextMarker.size());
    const qsizetype textEnde = text.indexOf(u']');
    if (textEnde >= 0) {
        text = text.first(textEnde);
    }

    TipInfo info;
    info.Text = text.toString();
    info.BackColor = Hintergrundfarbe(Feld(tag, u"(BC:", u'/'));
    info.ForeColor = Schriftfarbe(Feld(tag, u"/FC:", u'/'));
    info.FontStyle = Schriftstil(Feld(tag, u"/FS:", u')'));
    return info;
}

} // namespace velmora
