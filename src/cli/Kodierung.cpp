#include "cli/Kodierung.h"

#include "cli/Argumente.h"

#include <string>

namespace velmora::cli {

velmora::Kodierung LeseKodierung(std::string_view wert)
{
    const std::string klein = Klein(wert);
    if (klein == "windows-1252" || klein == "cp1252" || klein == "1252") {
        return Kodierung::Windows1252;
    }
    if (klein == "utf-8" || klein == "utf8") {
        return Kodierung::Utf8;
    }
    Falsch("Unbekannte Kodierung " + Zitat(wert) + ": „windows-1252“ oder „utf-8“ erwartet");
}

} // namespace velmora::cli
