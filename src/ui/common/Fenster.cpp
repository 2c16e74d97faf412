/*
 * Places design layouts on screen: converts twips to logical pixels, maps design font names to
 * installed fonts, and centres a window on its screen.
 */
#include "ui/common/Fenster.h"

#include "platform/Platzierung.h"
#include "platform/Schriftzuordnung.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

QRect Twips(int links, int oben, int breite, int hoehe)
{
    return {Pixel(links), Pixel(oben), Pixel(breite), Pixel(hoehe)};
}

QFont Schrift(const QString& name, double punkte, bool fett)
{
    QFont schrift(Schriftfamilie(name));
    schrift.setPointSizeF(punkte);
    schrift.setBold(fett);
    return schrift;
}

void RichteSchriftenEin()
{
    RichteSchriftzuordnungEin();
}

void ZentriereFenster(QWidget& fenster)
{
    // Uses the window's own screen, else the primary screen, else the window's own frame when Qt
    // reports no screen at all.
    ZentriereUeber(fenster, [&fenster] {
        const QScreen* bildschirm = fenster.screen();
        if (bildschirm == nullptr) {
            bildschirm = QGuiApplication::primaryScreen();
        }
        return bildschirm != nullptr ? bildschirm->geometry() : fenster.frameGeometry();
    });
}

} // namespace velmora
