#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace velmora {

// 15 twips are one logical pixel at 96 dpi; Qt scales logical pixels for high-DPI screens.
constexpr int TwipsProPixel = 15;
constexpr int Pixel(int twips)
{
    return (twips + TwipsProPixel / 2) / TwipsProPixel;
}

// The design's Windows fonts, mapped to installed fonts of the same kind wherever they are
// named. Call once after the application object exists.
void RichteSchriftenEin();

// A design rectangle given in twips, in logical pixels.
QRect Twips(int links, int oben, int breite, int hoehe);

// A font as the design names it (family, size in points, bold or not), in the installed font
// that stands for the design's family.
QFont Schrift(const QString& name, double punkte, bool fett);

// Places the window so that the centre of its frame is the centre of its screen, once more
// when the window manager has framed it.
void ZentriereFenster(QWidget& fenster);

} // namespace velmora
