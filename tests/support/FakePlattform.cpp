#include "FakePlattform.h"

#include <QApplication>

namespace velmora::test {

int FakePlattform::ZeigeMeldung(QWidget*, const QString& text, int stil, const QString& titel)
{
    Meldung meldung{text, stil, titel, QApplication::focusWidget()};
    Meldungen.append(meldung);
    if (BeiMeldung) {
        BeiMeldung(meldung);
    }
    if (!MeldungsAntworten.isEmpty()) {
        return MeldungsAntworten.dequeue();
    }
    return (stil & 0x0F) == Stil::JaNein ? Antwort::Ja : Antwort::Ok;
}

void FakePlattform::SetzeMauszeiger(int zeiger)
{
    Mauszeiger.append(zeiger);
}

void FakePlattform::BeendeProgramm()
{
    ++Beendet;
}

std::optional<QString> FakePlattform::ZeigeOeffnenDialog(QWidget*, const DateiDialogWunsch& wunsch)
{
    OeffnenFragen.append(wunsch);
    return OeffnenAntworten.isEmpty() ? std::nullopt : OeffnenAntworten.dequeue();
}

std::optional<QString> FakePlattform::ZeigeSpeichernDialog(QWidget*,
                                                           const DateiDialogWunsch& wunsch)
{
    SpeichernFragen.append(wunsch);
    return SpeichernAntworten.isEmpty() ? std::nullopt : SpeichernAntworten.dequeue();
}

// [Tooltips: pointer, window under a point, screen, tooltip window]

QPoint FakePlattform::HoleZeigerposition()
{
    ++ZeigerAbfragen;
    return Zeiger;
}

QWidget* FakePlattform::FindeFensterAmPunkt(QPoint)
{
    ++FensterAbfragen;
    return FensterUnterZeiger;
}

QSize FakePlattform::HoleBildschirmGroesse(QPoint)
{
    return Bildschirm;
}

void FakePlattform::VersteckeFenster(QWidget& fenster)
{
    FensterAufrufe.append({FensterAufruf::Art::Verstecken, &fenster, {}});
}

void FakePlattform::BewegeFenster(QWidget& fenster, const QRect& pixel)
{
    FensterAufrufe.append({FensterAufruf::Art::Bewegen, &fenster, pixel});
}

void FakePlattform::HoleFensterNachVorn(QWidget& fenster)
{
    FensterAufrufe.append({FensterAufruf::Art::NachVorn, &fenster, {}});
}

void FakePlattform::ZeigeFensterOhneAktivierung(QWidget& fenster)
{
    FensterAufrufe.append({FensterAufruf::Art::Zeigen, &fenster, {}});
}

QStringList FakePlattform::MeldungsTexte() const
{
    QStringList texte;
    for (const auto& m : Meldungen) {
        texte.append(m.Text);
    }
    return texte;
}

} // namespace velmora::test
