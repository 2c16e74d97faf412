#pragma once

#include "core/text/Laufzeitfehler.h"

namespace velmora {

// A failed file operation (6: too large for the editor, 53: file not found, …).
class DateiFehler : public Laufzeitfehler
{
public:
    using Laufzeitfehler::Laufzeitfehler;
};

namespace Fehlernummer {
inline constexpr int Ueberlauf = 6;
inline constexpr int NichtGenuegendSpeicher = 7;
inline constexpr int DateinameFalsch = 52;
inline constexpr int DateiNichtGefunden = 53;
inline constexpr int GeraeteEAFehler = 57;
inline constexpr int DateiExistiertBereits = 58;
inline constexpr int KeinSpeicherplatz = 61;
inline constexpr int ZuVieleDateien = 67;
inline constexpr int GeraetNichtVerfuegbar = 68;
inline constexpr int ZugriffVerweigert = 70;
inline constexpr int PfadDateiZugriffsfehler = 75;
inline constexpr int PfadNichtGefunden = 76;
} // namespace Fehlernummer

// The failure with the given number and its German description.
DateiFehler BildeDateiFehler(int nummer);

// Throws 52 for a name that cannot name a file: an empty one, or one with a NUL, which would
// cut the name short and name another file.
void PruefeDateiname(const QString& pfad);

// Maps an errno value of a failed call on pfad. ENOENT names the missing file (53) when
// the folder of pfad exists and the missing folder (76) otherwise; without a path it is 53.
DateiFehler FehlerAusErrno(int errnoWert, const QString& pfad = {});

} // namespace velmora
