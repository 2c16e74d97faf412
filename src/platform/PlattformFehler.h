#pragma once

#include "core/text/Laufzeitfehler.h"

namespace velmora {

// A failure of the printer, a dialog or a value the platform refuses.
class PlattformFehler : public Laufzeitfehler
{
public:
    using Laufzeitfehler::Laufzeitfehler;
};

namespace PlattformFehlernummer {
inline constexpr int UngueltigerEigenschaftswert = 380;
inline constexpr int Druckerfehler = 482;
} // namespace PlattformFehlernummer

enum class DruckerProblem {
    KeinDrucker,        // none installed
    AuftragAbgelehnt,   // the printer or the spooler refused the job
    DialogGehtNichtAuf, // the print dialog could not be shown
};

PlattformFehler BildeDruckerFehler(DruckerProblem problem);

// No printer is installed: Print and printer set-up offer a PDF file instead.
class KeinDruckerFehler : public PlattformFehler
{
public:
    KeinDruckerFehler();
};

// A font value that the editor cannot take.
PlattformFehler BildeWertFehler();

} // namespace velmora
