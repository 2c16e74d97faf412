#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

// What every subcommand's argument reader shares: the same wording for the same mistake.

// Throws Abbruch with status Aufruffehler.
[[noreturn]] void Falsch(const std::string& meldung);

// „wert“ for a message: control characters and bytes that are not UTF-8 escaped (\x1b, \n),
// so that a name cannot steer the terminal, and a long value cut to its start and end.
std::string Zitat(std::string_view wert);
// The same, whole: for a name the user must be able to find again.
std::string ZitatGanz(std::string_view wert);

// ASCII letters in lower case, for values that may be given in any case.
std::string Klein(std::string_view wert);

// Takes "--option=WERT" or "--option WERT" (then advancing i) into ziel and returns true;
// false if arg is not that option. Refuses a missing, repeated or empty value.
bool LiesWert(std::span<const char* const> argumente, std::size_t& i, std::string_view option,
              std::optional<std::string>& ziel);

// A switch without a value: true if arg is it, and refuses it the second time.
bool LiesSchalter(std::string_view arg, std::string_view option, bool& gesehen);

// An unset shell variable must not silently turn into a standard stream: refuses an empty
// EINGABE (the first name) or AUSGABE (the second).
void PruefeName(std::string_view arg, std::size_t namenBisher);

// Appended to a message about an empty argument.
inline constexpr std::string_view LeereVariable = " (eine leere Variable?)";

} // namespace velmora::cli
