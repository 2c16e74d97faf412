/*
 * Stands in for the platform in tests. Each call records what it was asked into a list, then
 * answers from a queue the test fills beforehand. An empty queue gives no value, as a cancelled
 * dialog would. Optional hooks run while a "dialog" is up, and set error values make dialogs throw
 * after they are recorded. Counters count calls. The two printers are made on first use and then
 * reused.
 */
#include "FakePlattform.h"

#include <QApplication>
#include <QDialog>

namespace velmora::test {

Antwort FakePlattform::ZeigeMeldung(QWidget*, const QString& text, velmora::Stil stil,
                                    const QString& titel)
{
    // The focus widget is captured as the message appears, so tests can check where focus was.
    Meldung meldung{text, stil, titel, QApplication::focusWidget()};
    Meldungen.append(meldung);
    // The hook runs after recording, so it already sees this message in Meldungen.
    if (BeiMeldung) {
        BeiMeldung(meldung);
    }
    // A queued answer wins over the default, and each call uses up one.
    if (!MeldungsAntworten.isEmpty()) {
        return MeldungsAntworten.dequeue();
    }
    // The default button, as Return would choose it.
    switch (stil) {
    case velmora::Stil::JaNeinAusrufezeichen:
        return Antwort::Ja;
    case velmora::Stil::JaNeinAusrufezeichenNein:
        return Antwort::Nein;
    default:
        return Antwort::Ok;
    }
}

void FakePlattform::SetzeMauszeiger(velmora::Mauszeiger zeiger)
{
    Zeigerwechsel.append(zeiger);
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

// The pointer and the screen.

QPoint FakePlattform::HoleZeigerposition()
{
    // Counted so tests can tell how often the pointer was asked for.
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

// Printing, fonts, help.

QPrinter& FakePlattform::Druckerobjekt()
{
    // Made once, high resolution, PDF, A4. Every later caller gets the same object.
    if (m_Drucker == nullptr) {
        m_Drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_Drucker->setOutputFormat(QPrinter::PdfFormat);
        m_Drucker->setPageSize(QPageSize(QPageSize::A4));
    }
    return *m_Drucker;
}

void FakePlattform::DruckeInPdf(const QString& datei)
{
    // Only names the output file; nothing is printed here.
    Druckerobjekt().setOutputFileName(datei);
}

QPrinter& FakePlattform::Drucker()
{
    ++DruckerAbrufe;
    // The call is counted before the throw, so a refused printer still counts.
    if (KeinDrucker) {
        throw KeinDruckerFehler();
    }
    return Druckerobjekt();
}

std::optional<QString> FakePlattform::ZeigePdfDialog(QWidget*, const QString& name)
{
    PdfFragen.append(name);
    return PdfAntworten.isEmpty() ? std::nullopt : PdfAntworten.dequeue();
}

QPrinter& FakePlattform::PdfDrucker(const QString& datei)
{
    // A printer separate from Druckerobjekt. Its file name is set again on each call.
    if (m_PdfDrucker == nullptr) {
        m_PdfDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_PdfDrucker->setOutputFormat(QPrinter::PdfFormat);
        m_PdfDrucker->setPageSize(QPageSize(QPageSize::A4));
    }
    m_PdfDrucker->setOutputFileName(datei);
    return *m_PdfDrucker;
}

QString FakePlattform::Druckdatei(const QPrinter& drucker) const
{
    // The PDF printer always gives its file name. The other printer gives one only while
    // DruckerSchreibtDatei is set, otherwise the result is empty.
    const bool datei = &drucker == m_PdfDrucker.get() || DruckerSchreibtDatei;
    return datei ? drucker.outputFileName() : QString();
}

void FakePlattform::ZeigeDruckerDialog(QWidget*, QPrinter& drucker)
{
    DruckerDialoge.append({&drucker, QApplication::focusWidget()});
    if (DruckerDialogFehler) {
        // Thrown after recording, so tests still see the attempt.
        throw *DruckerDialogFehler;
    }
    if (BeiDruckerDialog) {
        BeiDruckerDialog(drucker);
    }
}

std::optional<SchriftWahl> FakePlattform::ZeigeSchriftDialog(QWidget*, const SchriftWahl& start)
{
    SchriftFragen.append(start);
    if (SchriftFehler) {
        throw *SchriftFehler;
    }
    return SchriftAntworten.isEmpty() ? std::nullopt : SchriftAntworten.dequeue();
}

void FakePlattform::ZeigeHilfe(QWidget*, const QString& datei, int kontext)
{
    HilfeAufrufe.append({datei, kontext, QApplication::focusWidget()});
}

// The about window.

std::optional<Geheimnis> FakePlattform::FragePassphrase(QWidget*, const Passphrasenfrage& frage)
{
    // An empty queue and a queued nullopt both count as cancel. A string becomes a Geheimnis.
    PassphrasenFragen.append(frage);
    if (PassphrasenAntworten.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<std::string> antwort = PassphrasenAntworten.dequeue();
    if (!antwort) {
        return std::nullopt;
    }
    return Geheimnis(*antwort);
}

int FakePlattform::ZeigeModal(QDialog& dialog)
{
    // Name, frame geometry and focus widget are kept as they were at showing.
    ModalAufrufe.append(
        {&dialog, dialog.objectName(), dialog.frameGeometry(), QApplication::focusWidget()});
    if (BeiModal) {
        BeiModal(dialog);
    }
    // The result is whatever the hook left, for example after accept(); without a hook, the
    // dialog's current result.
    return dialog.result();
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
