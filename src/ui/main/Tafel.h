#pragma once

#include <QLabel>

namespace velmora {

// A raised panel with a caption, centred and kept clear of the frame by a margin. A caption
// that would not fit in the panel's font (a wider fallback font, a larger text setting) is
// drawn smaller rather than cut off at the edges.
class Tafel : public QLabel
{
    Q_OBJECT

public:
    Tafel(const QString& text, QWidget* eltern);

    // Free pixels between the frame and the caption's strokes, across and up and down.
    static constexpr int RandQuer = 2;
    static constexpr int RandHoch = 1;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

} // namespace velmora
