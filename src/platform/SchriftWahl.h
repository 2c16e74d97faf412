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

    bool operator==(const SchriftWahl&) const = default;
};

} // namespace velmora
