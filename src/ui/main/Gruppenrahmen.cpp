/*
 * Draws the group frame by hand: the frame starts half a font height down, so its top line runs
 * through the middle of the caption. The caption's rectangle is cut out of the clip region before
 * the frame is drawn, and the caption is then drawn centred in that gap.
 */
#include "ui/main/Gruppenrahmen.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace velmora {

Gruppenrahmen::Gruppenrahmen(const QString& titel, QWidget* eltern) : QGroupBox(titel, eltern) {}

int Gruppenrahmen::ObereLinie() const
{
    return fontMetrics().height() / 2;
}

QRect Gruppenrahmen::Titelfeld() const
{
    if (title().isEmpty()) {
        return {};
    }
    const QFontMetrics masse = fontMetrics();
    const int luecke = qMax(2, masse.averageCharWidth() / 2);
    const QRect text = masse.boundingRect(title());
    // The caption starts one average character width in from the left. For example, a 60-pixel
    // title with an average width of 8 gets a gap of 4 on each side and a box 68 wide at x 8.
    return {masse.averageCharWidth(), 0, text.width() + 2 * luecke, masse.height()};
}

void Gruppenrahmen::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    const QRect titel = Titelfeld();
    maler.save();
    maler.setClipRegion(QRegion(rect()).subtracted(titel));
    qDrawShadeRect(&maler, rect().adjusted(0, ObereLinie(), 0, 0), palette(), true, 1, 0);
    maler.restore();
    style()->drawItemText(&maler, titel, Qt::AlignCenter, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

} // namespace velmora
