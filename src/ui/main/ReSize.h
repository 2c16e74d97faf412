#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace velmora {

// Keeps every control at its design rectangle and scales the rectangles with the window,
// for example when it is maximised.
class ReSize : public QObject
{
    Q_OBJECT

public:
    ReSize(QWidget* flaeche, QSize entwurfsGroesse);

    // rechteck in the coordinates of the control's parent at design size.
    void Merke(QWidget* steuerelement, QRect rechteck);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Ordne();

    struct Eintrag
    {
        QWidget* steuerelement;
        QRect rechteck;
    };
    QWidget* m_Flaeche;
    QSize m_EntwurfsGroesse;
    QVector<Eintrag> m_Eintraege;
};

} // namespace velmora
