#pragma once

#include "cli/Kodierung.h"
#include "core/cipher/SichereChiffre.h"

#include <optional>
#include <span>
#include <string>

namespace velmora::cli {

// What one call asks for. "-" stands for a standard stream.
struct Auftrag
{
    bool Hilfe = false;
    bool Version = false;
    velmora::Richtung Richtung = velmora::Richtung::Verschluesseln;
    bool Einfach = false;
    std::string Schluesselwort; // upper case, 1 to 10 letters, for the secure cipher
    char Buchstabe = 'A';
    std::optional<velmora::Kodierung> Kodierung; // none: as the window would open the input
    std::string Eingabe = "-";
    std::string Ausgabe = "-";
    // --in-place: the result replaces Eingabe, which is also Ausgabe.
    bool AnOrt = false;
};

// Reads the arguments after the program name. Throws Abbruch with status Aufruffehler and a
// message that names the bad value.
Auftrag LeseAuftrag(std::span<const char* const> argumente);

extern const char* const Hilfetext;
// "velmora-cli" and the version, one line.
extern const char* const Versionstext;

} // namespace velmora::cli
