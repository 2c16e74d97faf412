#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The key rule both tools keep: a key word is 1 to LaengsteSchluesselwort ASCII letters, a
// key letter exactly one; lower case counts as upper case.

// One character of a key in upper case, or none where the rule refuses it. The window's key
// word field filters each typed or pasted character through this.
std::optional<char> PruefeSchluesselzeichen(char32_t zeichen);
// The key word in upper case, or none where the word breaks the rule.
std::optional<std::string> PruefeSchluesselwort(std::string_view wort);
// The key letter in upper case, or none.
std::optional<char> PruefeSchluesselbuchstaben(std::string_view buchstabe);

} // namespace velmora
