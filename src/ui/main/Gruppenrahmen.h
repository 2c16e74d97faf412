#pragma once

#include <QGroupBox>

namespace velmora {

// A framed group in the classic manner: an etched frame whose top line runs through the
// middle of the caption, broken where the caption stands, so that the controls inside sit
// in the box below it. Drawn by itself, as styles differ widely here: some put the caption
// above the frame, some draw no frame at all.
class Gruppenrahmen : public QGroupBox
{
    Q_OBJECT

public:
    Gruppenrahmen(const QString& titel, QWidget* eltern);

    // The frame's top line, in the frame's coordinates.
    int ObereLinie() const;
    // Where the caption is drawn, with the gap that breaks the line round it.
    QRect Titelfeld() const;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

} // namespace velmora
