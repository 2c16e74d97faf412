// Any file content: read whole up to 32,767 bytes, refused with error 6 above that.
#include "core/dokument/DateiFehler.h"
#include "core/dokument/Datei.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* daten, std::size_t groesse)
{
    static QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("probe.txt"));
    // Repeat the input so that the size limit is reached now and then.
    std::string inhalt(reinterpret_cast<const char*>(daten), groesse);
    if (groesse > 0 && daten[0] == 0xFF) {
        while (inhalt.size() < 33000) {
            inhalt.append(reinterpret_cast<const char*>(daten), groesse);
        }
    }
    {
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        datei.write(inhalt.data(), static_cast<qint64>(inhalt.size()));
    }
    try {
        const std::string gelesen = velmora::LeseDatei(pfad.toStdString());
        if (inhalt.size() > velmora::GroessteDatei || gelesen != inhalt) {
            std::abort();
        }
    } catch (const velmora::DateiFehler& fehler) {
        if (inhalt.size() <= velmora::GroessteDatei ||
            fehler.Nummer() != velmora::Fehlernummer::Ueberlauf) {
            std::abort();
        }
    }
    return 0;
}
