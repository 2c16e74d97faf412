#include "ui/main/SchluesselFilter.h"

namespace velmora {

QValidator::State SchluesselFilter::validate(QString& eingabe, int& position) const
{
    QString gefiltert;
    gefiltert.reserve(eingabe.size());
    int neuePosition = position;
    for (qsizetype i = 0; i < eingabe.size(); ++i) {
        // One character's own upper case: "ß" stays "ß" and is dropped, as on the keyboard.
        const QChar gross = eingabe[i].toUpper();
        if (gross >= u'A' && gross <= u'Z') {
            gefiltert.append(gross);
        } else if (i < position) {
            --neuePosition;
        }
    }
    eingabe = gefiltert;
    position = neuePosition;
    return Acceptable;
}

} // namespace velmora
