#include "ui/main/Tafel.h"

#include <QKeySequence>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace velmora {

namespace {

// The caption as shown: with a buddy, "&" marks the mnemonic and "&&" stands for "&".
QString SichtbarerText(const QString& text)
{
    QString sichtbar;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        sichtbar.append(text[i]);
    }
    return sichtbar;
}

} // namespace

Tafel::Tafel(const QString& text, QWidget* eltern) : QLabel(text, eltern)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void Tafel::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    drawFrame(&maler);

    const bool mitKuerzel = buddy() != nullptr && !QKeySequence::mnemonic(text()).isEmpty();
    const QString sichtbar = mitKuerzel ? SichtbarerText(text()) : text();
    const QRect innen = contentsRect().adjusted(RandQuer, RandHoch, -RandQuer, -RandHoch);
    // The strokes relative to the baseline, with the mnemonic's underline where there is one.
    const auto tinteIn = [&](const QFont& schrift) {
        const QFontMetrics masse(schrift);
        QRect tinte = masse.tightBoundingRect(sichtbar);
        if (mitKuerzel) {
            tinte.setBottom(qMax(tinte.bottom(), masse.underlinePos() + masse.lineWidth()));
        }
        return tinte;
    };
    // Too wide: narrower letters first, down to a condensed face, so that neighbouring
    // panels keep one letter height; only then smaller ones.
    QFont schrift = font();
    QRect tinte = tinteIn(schrift);
    for (int breite = 95; breite >= 80 && tinte.width() > innen.width(); breite -= 5) {
        schrift.setStretch(breite);
        tinte = tinteIn(schrift);
    }
    while ((tinte.width() > innen.width() || tinte.height() > innen.height()) &&
           schrift.pointSizeF() > 4) {
        schrift.setPointSizeF(schrift.pointSizeF() * 0.95);
        tinte = tinteIn(schrift);
    }
    maler.setFont(schrift);

    // The strokes are centred, not the line box: a caption without descenders would
    // otherwise sit high, close to the top edge.
    const QFontMetrics masse(schrift);
    const int links = innen.left() + (innen.width() - tinte.width()) / 2 - tinte.left();
    const int grundlinie = innen.top() + (innen.height() - tinte.height()) / 2 - tinte.top();
    const QRect zeile(links, grundlinie - masse.ascent(), masse.horizontalAdvance(sichtbar) + 1,
                      masse.height());
    int art = Qt::AlignLeft | Qt::AlignTop;
    if (mitKuerzel) {
        art |= Qt::TextShowMnemonic;
        QStyleOption option;
        option.initFrom(this);
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
            art |= Qt::TextHideMnemonic;
        }
    }
    style()->drawItemText(&maler, zeile, art, palette(), isEnabled(), text(), foregroundRole());
}

} // namespace velmora
