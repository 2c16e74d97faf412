#pragma once

#include "core/dokument/Dokumentart.h"
#include "core/dokument/OpenPgp.h"
#include "platform/PlattformFehler.h"
#include "platform/SchriftWahl.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QDialog;
class QWidget;

namespace velmora {

// The message boxes' answers, styles and the mouse pointer keep the numbers the program's
// messages are written with.
enum class Antwort : int { Ok = 1, Abbrechen = 2, Ja = 6, Nein = 7 };

enum class Stil : int {
    Stop = 16,                 // OK, stop icon
    Ausrufezeichen = 48,       // OK, warning icon
    JaNeinAusrufezeichen = 52, // Yes and No, warning icon, Yes the default
    Information = 64,          // OK, information icon
    // Yes and No, warning icon, No the default (+256, the second button): for a question
    // whose Yes can cost the user data.
    JaNeinAusrufezeichenNein = 308,
};

enum class Mauszeiger : int { Standard = 0, Sanduhr = 11 };

struct DateiDialogWunsch
{
    QString Titel;
    QStringList Filter; // "Textdateien (*.txt)", …
    QString Vorschlag;  // a file name or a full path to start from
};

// Where a file dialog starts for a proposal without a folder ("Neu.txt", or none before the
// first choice): the program's folder where the user may write there, else the home folder.
QString DialogStartpfad(const QString& vorschlag);

// The pointer and the screen, for the tooltip tracker: all it needs of the platform.
class ZeigerQuelle
{
public:
    virtual ~ZeigerQuelle();

    // The pointer's hot spot in screen pixels.
    virtual QPoint HoleZeigerposition() = 0;
    // The control of this program under a screen point, or the window where no control
    // owns the point; nullptr over another program's window or none. The widget is the
    // handle: it is compared, never followed.
    virtual QWidget* FindeFensterAmPunkt(QPoint punkt) = 0;
    // The right and bottom edges, in pixels, of the screen that holds the point: on a
    // single screen its width and height.
    virtual QSize HoleBildschirmGroesse(QPoint punkt) = 0;
};

// The one seam between the windows and everything modal or system-wide, so that a test
// can read each question and give the next answer.
class Plattform
{
public:
    virtual ~Plattform();

    // Antwort::Ok, or Ja/Nein for a Yes/No question.
    virtual Antwort ZeigeMeldung(QWidget* eltern, const QString& text, Stil stil,
                                 const QString& titel) = 0;

    // Sanduhr for the whole program, Standard to give back one Sanduhr: set and given back
    // in pairs, they nest.
    virtual void SetzeMauszeiger(Mauszeiger zeiger) = 0;

    // Ends the program at once; no window is asked or unloaded.
    virtual void BeendeProgramm() = 0;

    // An empty result means the user cancelled.
    virtual std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                                      const DateiDialogWunsch& wunsch) = 0;
    virtual std::optional<QString> ZeigeSpeichernDialog(QWidget* eltern,
                                                        const DateiDialogWunsch& wunsch) = 0;

    // What the tooltip tracker asks about the pointer and the screen.
    virtual ZeigerQuelle& Zeigerquelle() = 0;

    // Printing, fonts, help.
    // The one printer that printer set-up and Print share, on the system's default printer.
    // Throws KeinDruckerFehler when no printer is installed.
    virtual QPrinter& Drucker() = 0;
    // With no printer installed, a PDF file stands in for it: a save dialog asks for its name,
    // proposing the name given (a file name without folder) in the folder last used, or the
    // file chosen last. An empty result means the user cancelled.
    virtual std::optional<QString> ZeigePdfDialog(QWidget* eltern, const QString& name) = 0;
    // A printer that writes a PDF file.
    virtual QPrinter& PdfDrucker(const QString& datei) = 0;
    // The file a print on this printer went to, which the user is to be told: a PDF in place
    // of a printer, or a file chosen in the print dialog; empty for a print on paper.
    virtual QString Druckdatei(const QPrinter& drucker) const = 0;
    // The print dialog, modal, working on the printer; what the user chooses stays with
    // it. Throws PlattformFehler when the dialog cannot be shown.
    virtual void ZeigeDruckerDialog(QWidget* eltern, QPrinter& drucker) = 0;
    // The font dialog on the start values, with screen and printer fonts and no effects.
    // An empty result means the user cancelled.
    virtual std::optional<SchriftWahl> ZeigeSchriftDialog(QWidget* eltern,
                                                          const SchriftWahl& start) = 0;
    // The help viewer on the file (an absolute path) at the help context; it returns at
    // once and reports a file that cannot be read itself.
    virtual void ZeigeHilfe(QWidget* eltern, const QString& datei, int kontext) = 0;

    // Dialogs of our own, shown modal (the about window among them).
    // Shows the dialog modal to the whole program and returns once it has closed, with the
    // dialog's result code.
    virtual int ZeigeModal(QDialog& dialog) = 0;

    // Asks for a file's passphrase, modal over eltern, naming the file; for a new one entry and
    // confirmation. None when the user cancels.
    virtual std::optional<Geheimnis> FragePassphrase(QWidget* eltern,
                                                     const Passphrasenfrage& frage) = 0;

    // The encoding of the system's locale: UTF-8, or anything else, taken as Windows-1252.
    virtual Kodierung Systemkodierung() const = 0;
};

// What the C library's locale says, read now.
Kodierung KodierungDesGebietsschemas();

// Shows the hourglass for as long as it lives, also when the work in between throws.
class Sanduhr
{
public:
    explicit Sanduhr(Plattform& plattform) : m_Plattform(plattform)
    {
        m_Plattform.SetzeMauszeiger(Mauszeiger::Sanduhr);
    }
    ~Sanduhr() { m_Plattform.SetzeMauszeiger(Mauszeiger::Standard); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

private:
    Plattform& m_Plattform;
};

} // namespace velmora
