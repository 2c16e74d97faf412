#pragma once

#include "platform/Plattform.h"

#include <QPointer>
#include <QQueue>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::test {

// Records every question of the program and gives scripted answers.
class FakePlattform : public Plattform
{
public:
    struct Meldung
    {
        QString Text;
        int Stil;
        QString Titel;
        QPointer<QWidget> Fokus; // the focused control while the box was up
    };

    QVector<Meldung> Meldungen;
    QQueue<int> MeldungsAntworten; // empty: Ok, or Ja for a Yes/No question
    std::function<void(const Meldung&)> BeiMeldung;

    QVector<int> Mauszeiger;
    int Beendet = 0;

    QVector<DateiDialogWunsch> OeffnenFragen;
    QQueue<std::optional<QString>> OeffnenAntworten; // empty: cancel
    QVector<DateiDialogWunsch> SpeichernFragen;
    QQueue<std::optional<QString>> SpeichernAntworten; // empty: cancel

    int ZeigeMeldung(QWidget* eltern, const QString& text, int stil, const QString& titel) override;
    void SetzeMauszeiger(int zeiger) override;
    void BeendeProgramm() override;
    std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                              const DateiDialogWunsch& wunsch) override;
    std::optional<QString> ZeigeSpeichernDialog(QWidget* eltern,
                                                const DateiDialogWunsch& wunsch) override;

    // [Tooltips: pointer, window under a point, screen, tooltip window]
    // The scripted pointer and what lies under it; the search for the window is counted.
    QPoint Zeiger;
    QWidget* FensterUnterZeiger = nullptr;
    QSize Bildschirm{1024, 768};
    int ZeigerAbfragen = 0;
    int FensterAbfragen = 0;

    // Every operation on a window, in order.
    struct FensterAufruf
    {
        enum class Art { Verstecken, Bewegen, NachVorn, Zeigen };
        Art Vorgang;
        QWidget* Fenster;
        QRect Pixel; // for Bewegen
        bool operator==(const FensterAufruf&) const = default;
    };
    QVector<FensterAufruf> FensterAufrufe;

    QPoint HoleZeigerposition() override;
    QWidget* FindeFensterAmPunkt(QPoint punkt) override;
    QSize HoleBildschirmGroesse(QPoint punkt) override;
    void VersteckeFenster(QWidget& fenster) override;
    void BewegeFenster(QWidget& fenster, const QRect& pixel) override;
    void HoleFensterNachVorn(QWidget& fenster) override;
    void ZeigeFensterOhneAktivierung(QWidget& fenster) override;

    // [Printing, fonts, help]

    // [About window]

    QStringList MeldungsTexte() const;
};

} // namespace velmora::test
