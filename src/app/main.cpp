#include "core/Version.h"
#include "platform/Systempfad.h"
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

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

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
    std::string fehlerOhneQt;
    try {
        wunsch = velmora::LeseBefehlszeile(argumente());
    } catch (const velmora::Befehlszeilenfehler& fehler) {
        // Possibly one of Qt's options such as "-platform"; judged once Qt has taken those.
        fehlerOhneQt = fehler.what();
    }
    if (wunsch.Hilfe || wunsch.Version) {
        if (wunsch.Hilfe) {
            std::fputs(velmora::StartHilfetext, stdout);
        } else {
            std::printf("velmora %s\n", velmora::ProgrammVersion);
        }
        // A full disk or a closed pipe must not pass for a help that was shown.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::fputs("velmora: Die Ausgabe kann nicht geschrieben werden.\n", stderr);
            return 1;
        }
        return 0;
    }
    // Without a display Qt takes no option of its own: a wrong one is named, not the display.
    if (!HatAnzeige() && !fehlerOhneQt.empty()) {
        std::fprintf(stderr, "velmora: %s\n", fehlerOhneQt.c_str());
        return 2;
    }
    if (!HatAnzeige()) {
        std::fputs("velmora: Keine grafische Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY "
                   "ist gesetzt).\n",
                   stderr);
        return 1;
    }
    // Past a file size limit a save then fails with EFBIG like a full disk, and the text stays,
    // instead of the process dying with the text unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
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
        start.OeffneNachDemStart(QFileInfo(velmora::Dateipfad(*wunsch.Datei)).absoluteFilePath());
    }
    start.Starte();
    return QApplication::exec();
}
