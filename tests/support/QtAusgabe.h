#pragma once

#include <QString>

#include <iomanip>
#include <ostream>

// Readable failure output for QString, with every character outside printable ASCII as
// its code, so that '\n', U+240D and '?' can be told apart.
inline void PrintTo(const QString& text, std::ostream* aus)
{
    *aus << '"';
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            *aus << static_cast<char>(c.unicode());
        } else {
            *aus << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(c.unicode())
                 << std::dec;
        }
    }
    *aus << '"';
}
