#pragma once

#include <QString>

namespace velmora {

// What the font dialog starts on and what the user confirmed there.
struct SchriftWahl
{
    QString Name;       // empty: no font name chosen yet
    double Groesse = 8; // points
    bool Fett = false;
    bool Kursiv = false;
    // The style as the font names it ("Bold Italic", "Condensed Bold"), so that the dialog
    // reopens on exactly that face; bold and italic alone cannot tell all faces apart.
    QString Stil;

    bool operator==(const SchriftWahl&) const = default;
};

} // namespace velmora
