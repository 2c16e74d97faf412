#pragma once

#include <QScrollBar>

namespace velmora {

// The key letter's scroll bar, "A" at the top and "Z" at the bottom, without wrapping round.
// It takes the focus like any other control: the arrow keys, Page Up/Down, Home and End move
// it, and a typed letter picks that letter. It draws its two arrow buttons itself, because
// some styles show a scroll bar this short without any, and a screen reader hears the letter
// rather than its character code.
class Buchstabenleiste : public QScrollBar
{
    Q_OBJECT

public:
    explicit Buchstabenleiste(QWidget* eltern = nullptr);

    QString Buchstabe() const;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void sliderChange(SliderChange aenderung) override;

private:
    enum class Knopf { Keiner, Oben, Unten };
    QRect Rechteck(Knopf knopf) const;
    Knopf KnopfBei(QPoint punkt) const;

    Knopf m_Gedrueckt = Knopf::Keiner;
    // The letter a screen reader was last told, so that a change can name the old one.
    QString m_Angesagt;
};

} // namespace velmora
