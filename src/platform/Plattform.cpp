/*
 * Reads the locale's encoding, picks the starting folder for file dialogs, and defines the
 * interfaces' destructors out of line.
 */
#include "platform/Plattform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <langinfo.h>

#include <string_view>

namespace velmora {

Kodierung KodierungDesGebietsschemas()
{
    // Matches "UTF-8" exactly; any other codeset name counts as Windows-1252.
    const char* zeichensatz = ::nl_langinfo(CODESET);
    return zeichensatz != nullptr && std::string_view(zeichensatz) == "UTF-8"
               ? Kodierung::Utf8
               : Kodierung::Windows1252;
}

// An installed program's folder is a system folder that nobody wants to browse.
QString DialogStartpfad(const QString& vorschlag)
{
    // A proposal with a slash already names its folder and is used as it is.
    if (vorschlag.contains(u'/')) {
        return vorschlag;
    }
    const QString programmordner = QCoreApplication::applicationDirPath();
    const bool beschreibbar =
        ::access(QFile::encodeName(programmordner).constData(), W_OK | X_OK) == 0;
    QString pfad = QDir(beschreibbar ? programmordner : QDir::homePath()).filePath(vorschlag);
    // With no proposal the trailing slash makes the path name the folder itself.
    if (vorschlag.isEmpty()) {
        pfad += u'/';
    }
    return pfad;
}

Plattform::~Plattform() = default;

ZeigerQuelle::~ZeigerQuelle() = default;

} // namespace velmora
