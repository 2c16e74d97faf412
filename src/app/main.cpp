#include "platform/QtPlattform.h"
#include "ui/common/Fenster.h"
#include "ui/start/Programmstart.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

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
    if (!HatAnzeige()) {
        std::fputs("velmora: Keine grafische Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY "
                   "ist gesetzt).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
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
    start.Starte();
    return QApplication::exec();
}
