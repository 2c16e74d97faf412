#pragma once

#include "core/dokument/DateiFehler.h"
#include "core/dokument/Dateistand.h"
#include "core/dokument/Dokumentart.h"
#include "core/dokument/OpenPgp.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// What a command needs the user to decide before it goes on.
enum class Fragenart {
    Gesperrt,  // another program holds a lock on the file: overwrite it all the same?
    Geaendert, // changed or replaced since it was read or written here: overwrite it?
    ZuGross,   // the file would be too large to open again: save it all the same?
    Loeschen,  // delete the file?
    // A protected text is about to be written readable under another name.
    Unverschluesselt,
    // The key that signed the file is not here: save without renewing the signature?
    OhneUnterschrift,
    // A recipient's key cannot be used: protect the text with a passphrase instead?
    PassphraseStattEmpfaenger,
    // A save that was cut off left a complete newer version beside the file: take it?
    NeueFassung,
};

// A question as the user is to read it. Texts are UTF-8; "%1" in Text stands for Datei, the
// file's name in the system's bytes, which the window shows as it shows any path.
struct Frage
{
    Fragenart Art = Fragenart::Gesperrt;
    std::string Text;
    std::string Titel;
    std::string Datei;
    // No is the default answer where Yes may cost the user data.
    bool NeinVorgabe = true;
};

enum class Meldungsart { Stop, Ausrufezeichen, Information };

// A message a command ends with, shown in order; "%1" in Text stands for Datei, as in Frage.
struct Meldung
{
    std::string Text;
    std::string Titel;
    Meldungsart Art = Meldungsart::Stop;
    std::string Datei;
};

// The answers given so far to one command's questions: a command is called again with them
// until it asks nothing more.
class Antworten
{
public:
    std::optional<bool> Zu(Fragenart art) const;
    void Setze(Fragenart art, bool ja);

private:
    std::vector<std::pair<Fragenart, bool>> m_Antworten;
};

// How a command ended.
struct Befehlsausgang
{
    enum class Art {
        Fertig,
        // Frage holds the question; call the command again with its answer.
        Frage,
        // Save of a text without a file of its own: the user names one (Save As).
        NameFehlt,
        // The user said No, or cancelled; nothing changed on disk.
        Abgebrochen,
        // Meldungen say why, where a word is due.
        Fehlgeschlagen,
    };

    Art Ende = Art::Fertig;
    std::optional<velmora::Frage> Frage;
    std::vector<Meldung> Meldungen;
    // Open: the new text's bytes, in the document's kind.
    std::string Text;
    // Open: why the file could not be read, where it could not.
    std::optional<DateiFehler> Lesefehler;
};

// Runs the part of a command that waits on GnuPG, which may wait for a person. The window
// runs it off its own thread and keeps drawing; without one it runs where it is called.
// Exceptions of the work come out of Fuehre.
class Ausfuehrer
{
public:
    virtual ~Ausfuehrer();
    virtual void Fuehre(const std::function<void()>& arbeit) = 0;
};

// The document behind the editor's text: its paths, its kind, how its file is protected and
// what that file was when last read or written, and the rules of New, Open, Save, Save As and
// Delete. Where a rule needs the user, a command returns the question and is called again with
// the answer; the editor holds the text itself. Paths are in the system's bytes.
class Dokument
{
public:
    // The system's encoding decides what a pure-ASCII file becomes once a character beyond
    // ASCII comes into it.
    explicit Dokument(Kodierung systemkodierung = Kodierung::Windows1252);

    // The path of a new text; it names no file on this system, and nothing is written to it.
    static constexpr std::string_view NeuerPfad = "Neu.txt";

    const std::string& AktuellerPfad() const { return m_AktuellerPfad; }
    // The file last confirmed in a file dialog; Delete acts on it.
    const std::string& DialogDateiname() const { return m_DialogDateiname; }
    // The file the text was read from or last written to; empty for a text of no file.
    const std::string& TextDatei() const { return m_TextDatei; }
    // The caption: "Velmora", or "Velmora  - " and the file name of the current path.
    std::string Titel() const;
    const Dokumentart& Art() const { return m_Art; }
    // How the file is protected; none for a file written readable.
    const std::optional<OpenPgpArt>& Schutz() const { return m_Schutz; }
    // Whether a passphrase for the protection is held.
    bool HaeltPassphrase() const { return !m_Passphrase.Leer(); }
    // The text's own file as it was when last read or written; none for a new text.
    const std::optional<Dateistand>& Stand() const { return m_Stand; }

    // Where Save writes without asking: the text's own file while it is the current path.
    // None for a new text, or one whose file Delete took away or swapped for another name.
    std::optional<std::string> SpeicherZiel() const;
    // What the Save As dialog proposes: the text's own file, or "Neu.txt" in the folder of
    // the dialog file name once there is one.
    std::string SpeichernVorschlag() const;

    // A character beyond ASCII is about to come into a text whose bytes are text: a pure-ASCII
    // file moves to UTF-8 on a UTF-8 system rather than lose the character. A new text and a
    // file with Windows-1252 characters of its own stay.
    void NimmZeichenAuf(std::string_view text);

    // New: an empty text under the path of a new text, Windows-1252 with CR LF.
    void Neu();
    // The open dialog was cancelled.
    void OeffnenAbgebrochen() {}
    // Open: reads the file (an OpenPGP file is decrypted, a passphrase GnuPG needs asked
    // through quelle on the thread the work runs on); the document changes only once the new
    // text is complete, which then comes in Text.
    Befehlsausgang Oeffne(const std::string& pfad, const Antworten& antworten,
                          Ausfuehrer& ausfuehrer, const Passphrasenquelle& quelle = {});
    Befehlsausgang Oeffne(const std::string& pfad, Ausfuehrer& ausfuehrer,
                          const Passphrasenquelle& quelle = {})
    {
        return Oeffne(pfad, Antworten{}, ausfuehrer, quelle);
    }
    // Save: the editor's text to the text's own file, or NameFehlt. A protected text is
    // protected again as it was, with the passphrase it was opened with: nothing is asked.
    Befehlsausgang Speichere(std::string_view text, const Antworten& antworten,
                             Ausfuehrer& ausfuehrer, const Passphrasenquelle& quelle = {});
    // Save As: the name says how, ".gpg", ".pgp" and ".asc" (armoured) protect the text with
    // OpenPGP, any other name writes it readable, after asking where the text was protected.
    // A text without a passphrase yet gets a new one, asked through quelle.
    Befehlsausgang SpeichereUnter(const std::string& pfad, std::string_view text,
                                  const Antworten& antworten, Ausfuehrer& ausfuehrer,
                                  const Passphrasenquelle& quelle = {});
    // Delete the file last confirmed in a dialog, after asking.
    Befehlsausgang Loesche(const Antworten& antworten);

private:
    Befehlsausgang Schreibe(const std::string& pfad, std::string_view text,
                            std::optional<OpenPgpArt> schutz, bool eigeneDatei,
                            const Antworten& antworten, Ausfuehrer& ausfuehrer,
                            const Passphrasenquelle& quelle);
    // Keeps the passphrase for the next Save, where it can be kept safely.
    void Behalte(Geheimnis passphrase);
    // Forgets the protection and wipes the passphrase held for it.
    void VergissSchutz();
    std::optional<Frage> FrageVorDemUeberschreiben(const std::string& pfad) const;
    void Benenne(const std::string& pfad);

    Kodierung m_Systemkodierung;
    std::string m_AktuellerPfad;
    std::string m_DialogDateiname;
    std::string m_TextDatei;
    // The caption names the current path; at start and after a deletion it is the bare title.
    bool m_TitelMitPfad = false;
    Dokumentart m_Art;
    std::optional<OpenPgpArt> m_Schutz;
    // The passphrase the open document was protected with, in locked memory, so that Save
    // protects it the same way without asking; wiped as the document goes.
    Geheimnis m_Passphrase;
    // The user agreed that the signature will not be renewed; asked once a document.
    bool m_OhneUnterschrift = false;
    std::optional<Dateistand> m_Stand;
};

// Runs the work where it is called.
class SofortAusfuehrer : public Ausfuehrer
{
public:
    void Fuehre(const std::function<void()>& arbeit) override { arbeit(); }
};

// The file name part of a path: what follows its last "/", the one separator of this system.
std::string FilterDenDateinamen(std::string_view Pfad);

// A byte count as German writes it: "32.767".
std::string DeutscheZahl(std::size_t zahl);

} // namespace velmora
