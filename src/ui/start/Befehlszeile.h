#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace velmora {

// What the program is asked for on its command line: "velmora [DATEI]", or help or version.
struct Startwunsch
{
    bool Hilfe = false;
    bool Version = false;
    std::optional<std::string> Datei; // as given, in the system's encoding
};

// A command line the program cannot follow; what() is German and names the culprit.
class Befehlszeilenfehler : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. Throws Befehlszeilenfehler.
Startwunsch LeseBefehlszeile(std::span<const char* const> argumente);

extern const char* const StartHilfetext;

} // namespace velmora
