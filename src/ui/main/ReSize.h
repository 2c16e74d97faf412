#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace velmora {

// Keeps every control at its design rectangle and scales the window's whole face with the
// window, for example when it is maximised: rectangles by width and height apiece, fonts and
// pictures by the smaller of the two, so that a caption still fits its control.
class ReSize : public QObject
{
    Q_OBJECT

public:
    ReSize(QWidget* flaeche, QSize entwurfsGroesse);

    // rechteck in the coordinates of the control's parent at design size. The control's font
    // and, for a button, its picture size as they are now count as their design values.
    void Merke(QWidget* steuerelement, QRect rechteck);

    // The factor by which fonts and pictures are shown now; 1 at design size.
    double Faktor() const { return m_Faktor; }

    // A managed control's font at design size. A font given to the control directly would
    // be replaced at the next change of size: a new font goes through SetzeSchrift.
    QFont Schrift(const QWidget* steuerelement) const;
    void SetzeSchrift(QWidget* steuerelement, const QFont& entwurf);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    struct Eintrag
    {
        QWidget* steuerelement;
        QRect rechteck;
        QFont schrift;
        QSize bild;
    };
    void Ordne();
    void Platziere(const Eintrag& e) const;
    void Zeige(const Eintrag& e) const;
    const Eintrag* Finde(const QWidget* steuerelement) const;

    QWidget* m_Flaeche;
    QSize m_EntwurfsGroesse;
    QVector<Eintrag> m_Eintraege;
    double m_Sx = 1.0;
    double m_Sy = 1.0;
    double m_Faktor = 1.0;
};

} // namespace velmora
