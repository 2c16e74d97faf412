#include "core/Version.h"
#include "platform/QtPlattform.h"
#include "ui/common/Fenster.h"
#include "ui/start/Befehlszeile.h"
#include "ui/start/Programmstart.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// Qt's own message about a missing platform plugin is long and English; say it in one line.
bool HatAnzeige()
{
    const auto gesetzt = [](const char* name) {
        const char* wert = std::getenv(name);
        return wert != nullptr && *wert != '\0';
    };
    return gesetzt("QT_QPA_PLATFORM") || gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    // Help and version answer without a display, before Qt reads its own options.
    const auto argumente = [&] {
        return std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
    };
    velmora::Startwunsch wunsch;
    try {
        wunsch = velmora::LeseBefehlszeile(argumente());
    } catch (const velmora::Befehlszeilenfehler&) {
        // Possibly one of Qt's options such as "-platform"; judged once Qt has taken those.
    }
    if (wunsch.Hilfe) {
        std::fputs(velmora::StartHilfetext, stdout);
        return 0;
    }
    if (wunsch.Version) {
        std::printf("velmora %s\n", velmora::ProgrammVersion);
        return 0;
    }
    if (!HatAnzeige()) {
        std::fputs("velmora: Keine grafische Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY "
                   "ist gesetzt).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    try {
        wunsch = velmora::LeseBefehlszeile(argumente());
    } catch (const velmora::Befehlszeilenfehler& fehler) {
        std::fprintf(stderr, "velmora: %s\n", fehler.what());
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QLatin1StringView(velmora::ProgrammVersion));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Standard dialogs speak German: "Abbrechen", "Ja", "Nein".
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtDeutsch);
    }

    velmora::RichteSchriftenEin();
    velmora::QtPlattform plattform;
    velmora::Programmstart start(plattform);
    // Absolute now: the main window makes the program's folder the current one.
    if (wunsch.Datei) {
        start.OeffneNachDemStart(
            QFileInfo(QFile::decodeName(wunsch.Datei->c_str())).absoluteFilePath());
    }
    start.Starte();
    return QApplication::exec();
}
