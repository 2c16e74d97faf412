#pragma once

#include <QString>

#include <cstdint>

namespace velmora {

// The change a tooltip's font undergoes; Plain turns bold and italic off.
enum class TipFont { Plain, Bold, Italic, BoldItalic, TimesNewRoman10 };

// Light yellow, taken where a tag asks for no back colour or for 0.
inline constexpr std::uint32_t StandardTipFarbe = 0x80FFFF;

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
struct TipInfo
{
    QString Text;
    std::uint32_t BackColor = StandardTipFarbe;
    std::uint32_t ForeColor = 0;
    TipFont FontStyle = TipFont::Plain;

    bool operator==(const TipInfo&) const = default;
};

} // namespace velmora
