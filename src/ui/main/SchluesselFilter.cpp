#include "ui/main/SchluesselFilter.h"

#include "core/dokument/Grenzen.h"
#include "core/dokument/Schluesselregel.h"

#include <algorithm>

namespace velmora {

QValidator::State SchluesselFilter::validate(QString& eingabe, int& position) const
{
    QString gefiltert;
    gefiltert.reserve(eingabe.size());
    int neuePosition = position;
    for (qsizetype i = 0; i < eingabe.size(); ++i) {
        // The rule velmora-cli checks its --key with: a dotless "ı" whose upper case is "I"
        // is no key letter there, so it is none here either. A surrogate half is no letter.
        if (const auto gross = PruefeSchluesselzeichen(eingabe[i].unicode())) {
            gefiltert.append(QLatin1Char(*gross));
        } else if (i < position) {
            --neuePosition;
        }
    }
    // The length is cut only after filtering, so that a pasted "1234567890abc" still gives
    // "ABC". Typing and pasting leave the cursor behind what came in, so the letters just
    // before it are the new ones: those go, as a length limit on the field would refuse them.
    const qsizetype zuviel = gefiltert.size() - static_cast<qsizetype>(LaengsteSchluesselwort);
    if (zuviel > 0) {
        const qsizetype bis = std::max<qsizetype>(neuePosition, zuviel);
        gefiltert.remove(bis - zuviel, zuviel);
        neuePosition = static_cast<int>(bis - zuviel);
    }
    eingabe = gefiltert;
    position = neuePosition;
    return Acceptable;
}

} // namespace velmora
