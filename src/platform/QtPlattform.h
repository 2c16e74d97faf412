/*
 * The Qt implementation of the platform interface: message boxes, the wait cursor, file, print,
 * font and passphrase dialogs, and help. Printers are made on first use and kept between calls,
 * the last PDF file steers where the next PDF dialog opens, and the constructor installs an
 * application-wide filter that makes every message box plain text.
 */
#pragma once

#include "platform/Plattform.h"
#include "platform/QtZeigerQuelle.h"

#include <QPointer>

#include <memory>

class QAbstractFileIconProvider;

namespace velmora {

class HilfeFenster;

class QtPlattform : public Plattform
{
public:
    Antwort ZeigeMeldung(QWidget* eltern, const QString& text, Stil stil,
                         const QString& titel) override;
    void SetzeMauszeiger(Mauszeiger zeiger) override;
    void BeendeProgramm() override;
    std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                              const DateiDialogWunsch& wunsch) override;
    std::optional<QString> ZeigeSpeichernDialog(QWidget* eltern,
                                                const DateiDialogWunsch& wunsch) override;

    ZeigerQuelle& Zeigerquelle() override;

    // Printing, fonts, help.
    QtPlattform();
    ~QtPlattform() override;
    QtPlattform(const QtPlattform&) = delete;
    QtPlattform& operator=(const QtPlattform&) = delete;
    QPrinter& Drucker() override;
    std::optional<QString> ZeigePdfDialog(QWidget* eltern, const QString& name) override;
    QPrinter& PdfDrucker(const QString& datei) override;
    QString Druckdatei(const QPrinter& drucker) const override;
    void ZeigeDruckerDialog(QWidget* eltern, QPrinter& drucker) override;
    std::optional<SchriftWahl> ZeigeSchriftDialog(QWidget* eltern,
                                                  const SchriftWahl& start) override;
    void ZeigeHilfe(QWidget* eltern, const QString& datei, int kontext) override;

    // Dialogs of our own, shown modal (the about window among them).
    int ZeigeModal(QDialog& dialog) override;
    std::optional<Geheimnis> FragePassphrase(QWidget* eltern,
                                             const Passphrasenfrage& frage) override;
    Kodierung Systemkodierung() const override { return KodierungDesGebietsschemas(); }

private:
    // Hourglasses set and not yet taken back; SetzeMauszeiger restores the cursor only while this
    // is above zero.
    int m_Sanduhren = 0;
    QtZeigerQuelle m_Zeigerquelle;
    // Made on first use from the default or first available printer; dropped, with
    // KeinDruckerFehler thrown, once its printer is gone.
    std::unique_ptr<QPrinter> m_Drucker;
    // Made once with the locale's paper size; each PdfDrucker call changes only the output file.
    std::unique_ptr<QPrinter> m_PdfDrucker;
    // The PDF file chosen last; its folder is where the next dialog opens.
    QString m_LetztePdf;
    // Goes null when its parent window deletes it; the destructor deletes only one without a
    // parent.
    QPointer<HilfeFenster> m_Hilfe;
    // Message boxes and file dialogs: plain text everywhere, file types by name alone.
    std::unique_ptr<QObject> m_NurKlartext;
    // Handed to every file dialog as a raw pointer, so it must outlive them.
    std::unique_ptr<QAbstractFileIconProvider> m_Symbole;
};

} // namespace velmora
