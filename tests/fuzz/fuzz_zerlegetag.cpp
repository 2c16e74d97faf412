// Any tag, however broken, yields a result that obeys the tag format's rules.
#include "platform/Ansi.h"
#include "ui/tooltip/ZerlegeTag.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* daten, std::size_t groesse)
{
    // Every byte decodes to its own character, so any byte string becomes a tag.
    const QString tag =
        velmora::DekodiereAnsi(std::string_view(reinterpret_cast<const char*>(daten), groesse));
    const auto info = velmora::ZerlegeTag(tag);
    const bool istTipTag = tag.contains(QStringLiteral("TT:["));
    // A result must exist exactly when the tag contains the TT:[ marker.
    if (info.has_value() != istTipTag) {
        std::abort();
    }
    if (!info) {
        return 0;
    }
    // A parsed tip never has background 0, and its text ends before any ']'.
    if (info->BackColor == 0 || info->Text.contains(QLatin1Char(']'))) {
        std::abort();
    }
    switch (info->FontStyle) {
    case velmora::TipFont::Plain:
    case velmora::TipFont::Bold:
    case velmora::TipFont::Italic:
    case velmora::TipFont::BoldItalic:
    case velmora::TipFont::TimesNewRoman10:
        break;
    // Any style outside the five listed ones fails the run.
    default:
        std::abort();
    }
    return 0;
}
