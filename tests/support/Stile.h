#pragma once

#include "Farben.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

namespace velmora::test {

// Under qt6ct (QT_QPA_PLATFORMTHEME=qt6ct, its settings in tests/data/qt6ct-dunkel) style and
// palette are what qt6ct's dark scheme gives at start, as a desktop with it gets them.
inline bool UnterQt6ct()
{
    return qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1StringView("qt6ct");
}

// The styles the readability tests draw in; "-dunkel" is the style with a dark desktop palette.
inline QStringList Stile()
{
    if (UnterQt6ct()) {
        return {QStringLiteral("qt6ct")};
    }
    return {QStringLiteral("Fusion"), QStringLiteral("Fusion-dunkel"), QStringLiteral("Adwaita"),
            QStringLiteral("Adwaita-Dark")};
}

// Applies a style of Stile(); false where it is not installed.
inline bool WendeStilAn(const QString& stil)
{
    if (stil == QLatin1StringView("qt6ct")) {
        return true;
    }
    const bool dunkel = stil.endsWith(QLatin1StringView("-dunkel"));
    QStyle* art = QStyleFactory::create(dunkel ? stil.chopped(7) : stil);
    if (art == nullptr) {
        return false;
    }
    QApplication::setStyle(art);
    QApplication::setPalette(dunkel ? DunklePalette() : art->standardPalette());
    return true;
}

// qt6ct is in effect with a dark scheme: without it the qt6ct rows would test the light default.
inline bool Qt6ctDunkelAktiv()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 100 &&
           QApplication::palette().color(QPalette::WindowText).lightness() > 155;
}

} // namespace velmora::test
