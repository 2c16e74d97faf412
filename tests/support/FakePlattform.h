#pragma once

#include "platform/Plattform.h"

#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QQueue>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace velmora::test {

// Records every question of the program and gives scripted answers.
class FakePlattform : public Plattform, public ZeigerQuelle
{
public:
    struct Meldung
    {
        QString Text;
        velmora::Stil Stil;
        QString Titel;
        QPointer<QWidget> Fokus; // the focused control while the box was up
    };

    QVector<Meldung> Meldungen;
    QQueue<Antwort> MeldungsAntworten; // empty: the default button (Ok, Ja, or Nein for 308)
    std::function<void(const Meldung&)> BeiMeldung;

    QVector<velmora::Mauszeiger> Zeigerwechsel;
    int Beendet = 0;

    QVector<DateiDialogWunsch> OeffnenFragen;
    QQueue<std::optional<QString>> OeffnenAntworten; // empty: cancel
    QVector<DateiDialogWunsch> SpeichernFragen;
    QQueue<std::optional<QString>> SpeichernAntworten; // empty: cancel

    Antwort ZeigeMeldung(QWidget* eltern, const QString& text, velmora::Stil stil,
                         const QString& titel) override;
    void SetzeMauszeiger(velmora::Mauszeiger zeiger) override;
    void BeendeProgramm() override;
    std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                              const DateiDialogWunsch& wunsch) override;
    std::optional<QString> ZeigeSpeichernDialog(QWidget* eltern,
                                                const DateiDialogWunsch& wunsch) override;

    // The pointer and the screen: the fake is its own source.
    ZeigerQuelle& Zeigerquelle() override { return *this; }
    // The scripted pointer and what lies under it; the search for the window is counted.
    QPoint Zeiger;
    QWidget* FensterUnterZeiger = nullptr;
    QSize Bildschirm{1024, 768};
    int ZeigerAbfragen = 0;
    int FensterAbfragen = 0;

    QPoint HoleZeigerposition() override;
    QWidget* FindeFensterAmPunkt(QPoint punkt) override;
    QSize HoleBildschirmGroesse(QPoint punkt) override;

    // Printing, fonts, help.
    // A real printer that prints into the PDF file a test names with DruckeInPdf; without
    // a file it refuses the job as a broken printer would.
    void DruckeInPdf(const QString& datei);
    QPrinter& Druckerobjekt(); // the same printer, also while KeinDrucker holds
    bool KeinDrucker = false;  // Drucker() fails as on a system without a printer
    int DruckerAbrufe = 0;

    struct DruckerDialogAufruf
    {
        QPrinter* Drucker;
        QPointer<QWidget> Fokus;
    };
    QVector<DruckerDialogAufruf> DruckerDialoge;
    std::function<void(QPrinter&)> BeiDruckerDialog; // what the user sets in the dialog
    std::optional<PlattformFehler> DruckerDialogFehler;

    QVector<SchriftWahl> SchriftFragen;                  // the start values of each dialog
    QQueue<std::optional<SchriftWahl>> SchriftAntworten; // empty: cancel
    std::optional<PlattformFehler> SchriftFehler;        // instead of the dialog

    struct HilfeAufruf
    {
        QString Datei;
        int Kontext;
        QPointer<QWidget> Fokus; // the focused control when the help was asked for
    };
    QVector<HilfeAufruf> HilfeAufrufe;

    QPrinter& Drucker() override;
    // The PDF dialog that stands in for a missing printer: each name proposed, and the answers.
    QVector<QString> PdfFragen;
    QQueue<std::optional<QString>> PdfAntworten; // empty: cancel
    std::optional<QString> ZeigePdfDialog(QWidget* eltern, const QString& name) override;
    QPrinter& PdfDrucker(const QString& datei) override;
    // The stand-in printer counts as paper; files of the PDF printer and of a print dialog set
    // to a file (DruckerSchreibtDatei) are told.
    bool DruckerSchreibtDatei = false;
    QString Druckdatei(const QPrinter& drucker) const override;
    void ZeigeDruckerDialog(QWidget* eltern, QPrinter& drucker) override;
    std::optional<SchriftWahl> ZeigeSchriftDialog(QWidget* eltern,
                                                  const SchriftWahl& start) override;
    void ZeigeHilfe(QWidget* eltern, const QString& datei, int kontext) override;

    // Dialogs of our own, shown modal (the about window among them).
    // Every modal showing, as it stood when it was asked for. BeiModal plays the user: it may
    // show the dialog and press its buttons; without it the dialog closes unanswered.
    struct ModalAufruf
    {
        QPointer<QDialog> Dialog;
        QString Name;            // the dialog's object name
        QRect Rahmen;            // its frame geometry
        QPointer<QWidget> Fokus; // the focused control at that moment
    };
    QVector<ModalAufruf> ModalAufrufe;
    std::function<void(QDialog&)> BeiModal;

    int ZeigeModal(QDialog& dialog) override;
    // Every passphrase question; the answers in turn, none (cancel) once they run out.
    QVector<Passphrasenfrage> PassphrasenFragen;
    QQueue<std::optional<std::string>> PassphrasenAntworten;
    std::optional<Geheimnis> FragePassphrase(QWidget* eltern,
                                             const Passphrasenfrage& frage) override;

    // The test process's own locale unless a test sets another.
    Kodierung Systemkodierung() const override
    {
        return GesetzteKodierung.value_or(KodierungDesGebietsschemas());
    }
    std::optional<Kodierung> GesetzteKodierung;

    QStringList MeldungsTexte() const;

private:
    std::unique_ptr<QPrinter> m_Drucker; // made on first use
    std::unique_ptr<QPrinter> m_PdfDrucker;
};

} // namespace velmora::test
