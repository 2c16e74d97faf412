/*
 * Makes SchriftWahl usable in Qt Test: toString prints a value readably when a comparison fails,
 * and the metatype declaration lets it serve as test data.
 */
#pragma once

#include "platform/SchriftWahl.h"

#include <QMetaType>
#include <QTest>

namespace velmora {

// Readable values when a comparison fails.
inline char* toString(const SchriftWahl& w)
{
    using namespace Qt::StringLiterals;
    return QTest::toString(
        QStringLiteral("{\"%1\", %2, %3, %4, \"%5\"}")
            .arg(w.Name)
            .arg(w.Groesse)
            .arg(w.Fett ? u"fett"_s : u"normal"_s, w.Kursiv ? u"kursiv"_s : u"gerade"_s)
            .arg(w.Stil));
}

} // namespace velmora

Q_DECLARE_METATYPE(velmora::SchriftWahl)
