// Every byte string survives the trip through the editor's text and back.
#include "platform/Ansi.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* daten, std::size_t groesse)
{
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    const QString roh = velmora::DekodiereAnsi(bytes);
    if (roh.size() != static_cast<qsizetype>(groesse) || velmora::KodiereAnsi(roh) != bytes) {
        std::abort();
    }
    const QString editor = velmora::AnsiZuEditor(bytes);
    if (velmora::EditorZuAnsi(editor) != bytes) {
        std::abort();
    }
    // Whatever the editor accepts from outside has a 1252 form and survives as well.
    const QString eingabe = velmora::BereinigeEingabe(editor);
    const std::string gespeichert = velmora::EditorZuAnsi(eingabe);
    if (velmora::EditorZuAnsi(velmora::AnsiZuEditor(gespeichert)) != gespeichert) {
        std::abort();
    }
    return 0;
}
