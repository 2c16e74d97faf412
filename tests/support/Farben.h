/*
 * Gives the readability tests a dark palette and a way to measure it: DunklePalette sets light
 * text on dark grounds, while Leuchtdichte and Kontrast give the relative luminance of a colour
 * and the contrast ratio of two colours.
 */
#pragma once

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace velmora::test {

// A dark palette as dark desktop themes set it: light text on dark grounds.
inline QPalette DunklePalette()
{
    QPalette p;
    const QColor fenster(0x35, 0x35, 0x35);
    const QColor grund(0x20, 0x20, 0x20);
    const QColor hell(0xF0, 0xF0, 0xF0);
    p.setColor(QPalette::Window, fenster);
    p.setColor(QPalette::WindowText, hell);
    p.setColor(QPalette::Base, grund);
    p.setColor(QPalette::AlternateBase, fenster);
    p.setColor(QPalette::Text, hell);
    p.setColor(QPalette::Button, fenster);
    p.setColor(QPalette::ButtonText, hell);
    p.setColor(QPalette::ToolTipBase, grund);
    p.setColor(QPalette::ToolTipText, hell);
    p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::black);
    // Disabled text in all three text roles is a mid grey, so it stands out less than the F0 grey
    // of enabled text.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// Relative luminance and contrast ratio as WCAG defines them.
inline double Leuchtdichte(QRgb farbe)
{
    const auto kanal = [](int wert) {
        const double c = wert / 255.0;
        // Each 0–255 channel is made linear: a straight segment at or below the threshold, a 2.4
        // power curve above it; 255 gives c = 1 and so 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(farbe)) + 0.7152 * kanal(qGreen(farbe)) +
           0.0722 * kanal(qBlue(farbe));
}

inline double Kontrast(QRgb a, QRgb b)
{
    const double la = Leuchtdichte(a);
    const double lb = Leuchtdichte(b);
    // The lighter luminance always goes on top, so the ratio is never below 1; white on black
    // gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace velmora::test
