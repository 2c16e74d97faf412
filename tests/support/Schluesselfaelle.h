#pragma once

namespace velmora::test {

// One table for how both tools take a key word. velmora-cli refuses a --key that breaks the
// key rule; the window's field drops each character the rule refuses as it is typed or
// pasted. So a word the tool takes is what the field holds after a paste, and the field never
// holds what the tool would refuse.
struct Schluesselfall
{
    const char* name;
    const char* eingabe; // UTF-8, as typed, pasted or given on the command line
    const char* wort;    // what velmora-cli ciphers with, nullptr where it refuses the word
    const char* feld;    // what the window's key field holds after a paste into it
};

// clang-format off
inline constexpr Schluesselfall Schluesselfaelle[] = {
    {"lower_case",      "geheim",          "GEHEIM",     "GEHEIM"},
    {"mixed_case",      "GeHeIm",          "GEHEIM",     "GEHEIM"},
    {"one_letter",      "z",               "Z",          "Z"},
    {"ten_letters",     "abcdefghij",      "ABCDEFGHIJ", "ABCDEFGHIJ"},
    {"eleven_letters",  "abcdefghijk",     nullptr,      "ABCDEFGHIJ"},
    {"digit",           "ab1",             nullptr,      "AB"},
    {"blank",           "AB C",            nullptr,      "ABC"},
    {"umlaut",          "SCHLÜSSEL",       nullptr,      "SCHLSSEL"},
    {"sharp_s",         "straße",          nullptr,      "STRAE"},
    // Letters whose Unicode upper case is an ASCII letter are still no key letters.
    {"dotless_i",       "\u0131x",         nullptr,      "X"},
    {"long_s",          "\u017Fa",         nullptr,      "A"},
    {"kelvin_sign",     "\u212A",          nullptr,      ""},
    {"fullwidth",       "\uFF21\uFF22",    nullptr,      ""},
    // Two UTF-16 halves in the field, four bytes on the command line: none is a letter.
    {"outside_bmp",     "a\U0001F600b",    nullptr,      "AB"},
    {"letters_after_digits", "1234567890abc", nullptr,   "ABC"},
};
// clang-format on

} // namespace velmora::test
