#include "core/dokument/Dokument.h"

#include "core/dokument/Datei.h"
#include "core/dokument/Dateiersatz.h"
#include "core/dokument/Grenzen.h"
#include "core/dokument/NeueFassung.h"
#include "core/dokument/Pfad.h"
#include "core/dokument/Zeichensatz.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace velmora {

namespace {

constexpr std::string_view ProgrammTitel = "Velmora";
constexpr std::string_view FehlerTitel = "Fehler!";
constexpr std::string_view AchtungTitel = "Achtung!";
constexpr std::string_view KeineDatei = "Es ist keine Datei vorhanden!";

std::string Endung(const std::string& pfad)
{
    const std::string name = FilterDenDateinamen(pfad);
    const auto punkt = name.rfind('.');
    if (punkt == std::string::npos) {
        return {};
    }
    std::string endung = name.substr(punkt + 1);
    std::transform(endung.begin(), endung.end(), endung.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return endung;
}

Befehlsausgang Fehlschlag(std::vector<Meldung> meldungen = {})
{
    Befehlsausgang ausgang;
    ausgang.Ende = Befehlsausgang::Art::Fehlgeschlagen;
    ausgang.Meldungen = std::move(meldungen);
    return ausgang;
}

Befehlsausgang Gefragt(Frage frage)
{
    Befehlsausgang ausgang;
    ausgang.Ende = Befehlsausgang::Art::Frage;
    ausgang.Frage = std::move(frage);
    return ausgang;
}

Befehlsausgang Abbruch()
{
    Befehlsausgang ausgang;
    ausgang.Ende = Befehlsausgang::Art::Abgebrochen;
    return ausgang;
}

Meldung Stopmeldung(std::string text)
{
    return {std::move(text), std::string(FehlerTitel), Meldungsart::Stop, {}};
}

// A cancelled passphrase ends the command as a cancelled dialog does; every other failure
// says which it is.
Befehlsausgang OpenPgpFehlschlag(const OpenPgpFehler& fehler)
{
    if (fehler.Art() == OpenPgpFehlerArt::Abgebrochen) {
        return Abbruch();
    }
    return Fehlschlag({Stopmeldung(fehler.what())});
}

} // namespace

std::optional<bool> Antworten::Zu(Fragenart art) const
{
    for (const auto& [frage, ja] : m_Antworten) {
        if (frage == art) {
            return ja;
        }
    }
    return std::nullopt;
}

void Antworten::Setze(Fragenart art, bool ja)
{
    for (auto& [frage, antwort] : m_Antworten) {
        if (frage == art) {
            antwort = ja;
            return;
        }
    }
    m_Antworten.emplace_back(art, ja);
}

Ausfuehrer::~Ausfuehrer() = default;

Dokument::Dokument(Kodierung systemkodierung) : m_Systemkodierung(systemkodierung) {}

std::string Dokument::Titel() const
{
    if (!m_TitelMitPfad) {
        return std::string(ProgrammTitel);
    }
    // Two blanks before the hyphen: the title's own blank and the one of " - ".
    return std::string(ProgrammTitel) + "  - " + FilterDenDateinamen(m_AktuellerPfad);
}

std::optional<std::string> Dokument::SpeicherZiel() const
{
    if (m_TextDatei.empty() || m_TextDatei != m_AktuellerPfad) {
        return std::nullopt;
    }
    return m_TextDatei;
}

std::string Dokument::SpeichernVorschlag() const
{
    if (auto eigene = SpeicherZiel()) {
        return *eigene;
    }
    if (m_DialogDateiname.empty()) {
        return std::string(NeuerPfad);
    }
    const std::string ordner = Ordner(m_DialogDateiname);
    return (ordner == "/" ? ordner : ordner + "/") + std::string(NeuerPfad);
}

void Dokument::NimmZeichenAuf(std::string_view text)
{
    if (m_TextDatei.empty() || m_Systemkodierung != Kodierung::Utf8 ||
        m_Art.Zeichen == Kodierung::Utf8 || !IstAscii(text)) {
        return;
    }
    m_Art.Zeichen = Kodierung::Utf8;
}

void Dokument::Behalte(Geheimnis passphrase)
{
    // Memory that may be swapped out would carry the passphrase to the disk: then the next
    // Save asks for it again instead.
    if (passphrase.Gesperrt()) {
        m_Passphrase = std::move(passphrase);
    } else {
        m_Passphrase.Leere();
    }
}

void Dokument::VergissSchutz()
{
    m_Schutz.reset();
    m_Passphrase.Leere();
    m_OhneUnterschrift = false;
}

void Dokument::Neu()
{
    m_AktuellerPfad = std::string(NeuerPfad);
    m_TextDatei.clear();
    m_TitelMitPfad = true;
    m_Art = {};
    VergissSchutz();
    m_Stand.reset();
}

void Dokument::Benenne(const std::string& pfad)
{
    m_DialogDateiname = pfad;
    m_AktuellerPfad = pfad;
    m_TextDatei = pfad;
    m_TitelMitPfad = true;
}

Befehlsausgang Dokument::Oeffne(const std::string& pfad, const Antworten& antworten,
                                Ausfuehrer& ausfuehrer, const Passphrasenquelle& quelle)
{
    // A save cut off by a kill may have left the whole new text beside the file; the user
    // decides whether it takes the file's place. No leaves both as they are.
    if (const std::optional<std::string> fassung = FindeNeueFassung(pfad)) {
        const std::optional<bool> ja = antworten.Zu(Fragenart::NeueFassung);
        if (!ja) {
            return Gefragt({Fragenart::NeueFassung,
                            "Ein abgebrochenes Speichern hat neben der Datei %1 eine neuere, "
                            "vollständige Fassung hinterlassen. Soll sie die Datei ersetzen?",
                            std::string(AchtungTitel), pfad, true});
        }
        if (*ja) {
            try {
                UebernimmNeueFassung(pfad, *fassung);
            } catch (const DateiFehler& fehler) {
                m_DialogDateiname = pfad;
                return Fehlschlag({Stopmeldung(fehler.Beschreibung())});
            }
        }
    }
    // Read and decrypted into locals only: until the new text is whole, the open one stays.
    std::string inhalt;
    std::optional<OpenPgpKlartext> klartext;
    std::optional<DateiFehler> lesefehler;
    std::optional<OpenPgpFehler> openPgpFehler;
    std::optional<Dateistand> stand;
    try {
        // An OpenPGP file, whatever its name, is opened by its content; the text inside goes
        // the way of any other file's, the size limit included. GnuPG, which may wait for a
        // passphrase, works off the window's thread.
        inhalt = LeseDatei(pfad, GroessteOpenPgpDatei);
        if (IstOpenPgp(inhalt)) {
            ausfuehrer.Fuehre([&] {
                klartext =
                    EntschluesseleOpenPgp(inhalt, FilterDenDateinamen(pfad), quelle, GroessteDatei);
            });
            inhalt = std::move(klartext->bytes);
        }
        if (inhalt.size() > GroessteDatei) {
            throw BildeDateiFehler(Fehlernummer::Ueberlauf);
        }
        stand = LiesDateistand(pfad);
    } catch (const DateiFehler& fehler) {
        lesefehler = fehler;
    } catch (const OpenPgpFehler& fehler) {
        openPgpFehler = fehler;
    } catch (const std::bad_alloc&) {
        lesefehler = BildeDateiFehler(Fehlernummer::NichtGenuegendSpeicher);
    }
    if (lesefehler || openPgpFehler) {
        WischeAus(inhalt);
        m_DialogDateiname = pfad;
        if (openPgpFehler) {
            return OpenPgpFehlschlag(*openPgpFehler);
        }
        // Of all failures to read, only the size is worth a word to the user.
        Befehlsausgang ausgang = Fehlschlag();
        if (lesefehler->Nummer() == Fehlernummer::Ueberlauf) {
            ausgang.Meldungen.push_back(Stopmeldung("Datei zu Groß für den Editor!"));
        }
        ausgang.Lesefehler = std::move(lesefehler);
        return ausgang;
    }
    Benenne(pfad);
    m_Art = ErkenneDokumentart(inhalt);
    VergissSchutz();
    Befehlsausgang ausgang;
    if (klartext) {
        m_Schutz = klartext->art;
        Behalte(std::move(klartext->passphrase));
        if (klartext->unterschrift) {
            const Unterschrift& u = *klartext->unterschrift;
            ausgang.Meldungen.push_back(
                u.Gueltig
                    ? Meldung{"Die Datei %1 ist unterschrieben von " + u.Wer +
                                  ". Die Unterschrift ist gültig: Der Text ist so, wie er "
                                  "unterschrieben wurde.",
                              std::string(ProgrammTitel), Meldungsart::Information, pfad}
                    : Meldung{"Die Datei %1 trägt eine Unterschrift von " + u.Wer +
                                  ", die nicht geprüft werden kann oder nicht gültig ist. Ob der "
                                  "Text von diesem Absender stammt, ist nicht sicher.",
                              std::string(ProgrammTitel), Meldungsart::Ausrufezeichen, pfad});
        }
    }
    m_Stand = stand;
    ausgang.Text = std::move(inhalt);
    return ausgang;
}

Befehlsausgang Dokument::Speichere(std::string_view text, const Antworten& antworten,
                                   Ausfuehrer& ausfuehrer, const Passphrasenquelle& quelle)
{
    // A new text, or one whose file was deleted or swapped by Delete, has no file of its own
    // yet: the user names one.
    const std::optional<std::string> ziel = SpeicherZiel();
    if (!ziel) {
        Befehlsausgang ausgang;
        ausgang.Ende = Befehlsausgang::Art::NameFehlt;
        return ausgang;
    }
    return Schreibe(*ziel, text, m_Schutz, true, antworten, ausfuehrer, quelle);
}

Befehlsausgang Dokument::SpeichereUnter(const std::string& pfad, std::string_view text,
                                        const Antworten& antworten, Ausfuehrer& ausfuehrer,
                                        const Passphrasenquelle& quelle)
{
    // An OpenPGP text keeps its recipients and passphrase; any other text gets a passphrase.
    std::optional<OpenPgpArt> schutz;
    const std::string endung = Endung(pfad);
    if (endung == "gpg" || endung == "pgp" || endung == "asc") {
        schutz = m_Schutz.value_or(OpenPgpArt::MitPassphrase(false));
        schutz->gepanzert = endung == "asc";
    } else if (m_Schutz) {
        // Never readable as a side effect of a name: the user says so, No the default.
        const std::optional<bool> ja = antworten.Zu(Fragenart::Unverschluesselt);
        if (!ja) {
            return Gefragt({Fragenart::Unverschluesselt,
                            "Der Text ist bisher verschlüsselt. Unter dem Namen %1 wird er "
                            "unverschlüsselt gespeichert: Jeder, der die Datei öffnen kann, kann "
                            "ihn lesen. Trotzdem unverschlüsselt speichern?\n\nUm ihn geschützt "
                            "zu speichern, wählen Sie einen Namen, der auf .gpg, .pgp oder .asc "
                            "endet.",
                            std::string(AchtungTitel), pfad, true});
        }
        if (!*ja) {
            return Abbruch();
        }
    }
    return Schreibe(pfad, text, schutz, false, antworten, ausfuehrer, quelle);
}

// Save writes the text's own file without asking; another window or program that changed,
// replaced or locked the file since it was read or written here would lose its work unseen.
// A file that is gone is written anew, as before.
std::optional<Frage> Dokument::FrageVorDemUeberschreiben(const std::string& pfad) const
{
    std::string grund;
    Fragenart art = Fragenart::Gesperrt;
    if (IstGesperrt(pfad)) {
        grund = "Die Datei %1 ist gerade von einem anderen Programm gesperrt.";
    } else if (const auto jetzt = LiesDateistand(pfad); m_Stand && jetzt && !(*jetzt == *m_Stand)) {
        art = Fragenart::Geaendert;
        grund = "Die Datei %1 wurde seit dem Öffnen oder letzten Speichern von einem anderen "
                "Programm geändert.";
    }
    if (grund.empty()) {
        return std::nullopt;
    }
    return Frage{art, grund + " Soll sie trotzdem mit diesem Text überschrieben werden?",
                 std::string(AchtungTitel), pfad, true};
}

// A file that Open would refuse is written only when the user says so, before anything
// changes on disk. An OpenPGP file is refused by the size of the text inside it.
Befehlsausgang Dokument::Schreibe(const std::string& pfad, std::string_view text,
                                  std::optional<OpenPgpArt> schutz, bool eigeneDatei,
                                  const Antworten& antworten, Ausfuehrer& ausfuehrer,
                                  const Passphrasenquelle& quelle)
{
    // The question's answer where it was given; the command's end where it is still open or
    // was answered No.
    const auto frage = [&](Frage f) -> std::optional<Befehlsausgang> {
        const std::optional<bool> ja = antworten.Zu(f.Art);
        if (!ja) {
            return Gefragt(std::move(f));
        }
        if (!*ja) {
            return Abbruch();
        }
        return std::nullopt;
    };
    if (eigeneDatei) {
        if (auto f = FrageVorDemUeberschreiben(pfad)) {
            if (auto ende = frage(std::move(*f))) {
                return std::move(*ende);
            }
        }
    }
    std::string inhalt = DateiInhalt(text, m_Art.Umbruch);
    if (inhalt.size() > GroessteDatei) {
        if (auto ende = frage({Fragenart::ZuGross,
                               "Mit " + DeutscheZahl(inhalt.size()) +
                                   " Byte wird die Datei zu groß, um sie hier wieder zu öffnen; "
                                   "das geht bis " +
                                   DeutscheZahl(GroessteDatei) + " Byte. Trotzdem speichern?",
                               std::string(ProgrammTitel),
                               {},
                               true})) {
            WischeAus(inhalt);
            return std::move(*ende);
        }
    }
    bool unterschreiben = false;
    if (schutz && !schutz->empfaenger.empty()) {
        // A recipient whose key cannot be used would stop the save: the user may protect the
        // text with a passphrase instead.
        if (const auto problem = PruefeEmpfaenger(*schutz)) {
            if (auto ende = frage({Fragenart::PassphraseStattEmpfaenger,
                                   *problem + "\n\nSoll der Text stattdessen mit einer "
                                              "Passphrase geschützt werden?",
                                   std::string(AchtungTitel),
                                   {},
                                   true})) {
                WischeAus(inhalt);
                return std::move(*ende);
            }
            const std::string unterzeichner = schutz->unterzeichner;
            schutz = OpenPgpArt::MitPassphrase(schutz->gepanzert);
            schutz->unterzeichner = unterzeichner;
        }
    }
    if (schutz && !schutz->unterzeichner.empty()) {
        unterschreiben = KannUnterschreiben(*schutz);
        if (!unterschreiben && !m_OhneUnterschrift) {
            if (auto ende = frage({Fragenart::OhneUnterschrift,
                                   "Die Datei %1 ist unterschrieben, aber der Schlüssel, mit dem "
                                   "sie unterschrieben wurde, ist hier nicht vorhanden. Beim "
                                   "Speichern wird die Unterschrift nicht erneuert. Trotzdem "
                                   "speichern?",
                                   std::string(AchtungTitel), pfad, true})) {
                WischeAus(inhalt);
                return std::move(*ende);
            }
        }
    }
    // A text that has no passphrase yet gets one, asked twice by the asker; a protected text
    // keeps the passphrase it was opened or first saved with.
    const bool neuePassphrase = schutz && schutz->mitPassphrase && m_Passphrase.Leer();
    Geheimnis neu;
    if (neuePassphrase) {
        std::optional<Geheimnis> antwort;
        if (quelle) {
            antwort = quelle({FilterDenDateinamen(pfad), {}, true, false});
        }
        if (!antwort || antwort->Leer()) {
            WischeAus(inhalt);
            return Abbruch();
        }
        neu = std::move(*antwort);
    }
    const Geheimnis& passphrase = neuePassphrase ? neu : m_Passphrase;
    std::optional<DateiFehler> dateiFehler;
    std::optional<OpenPgpFehler> openPgpFehler;
    std::optional<Dateistand> stand;
    try {
        // Encrypted in memory, off the window's thread, and handed to the writer whole: no
        // plaintext reaches the disk.
        std::string geschuetzt;
        if (schutz) {
            ausfuehrer.Fuehre([&] {
                geschuetzt = VerschluesseleOpenPgp(
                    inhalt, *schutz, passphrase.Leer() ? nullptr : &passphrase,
                    FilterDenDateinamen(pfad), quelle, unterschreiben);
            });
        }
        SchreibeBytes(pfad, schutz ? geschuetzt : inhalt);
        stand = LiesDateistand(pfad);
    } catch (const DateiFehler& fehler) {
        dateiFehler = fehler;
    } catch (const OpenPgpFehler& fehler) {
        openPgpFehler = fehler;
    }
    WischeAus(inhalt);
    if (dateiFehler) {
        return Fehlschlag({Stopmeldung(dateiFehler->Beschreibung())});
    }
    if (openPgpFehler) {
        // A signing key's passphrase given wrong three times would read as a file that does not
        // open; on Save it is the signature that failed.
        if (openPgpFehler->Art() == OpenPgpFehlerArt::FalschePassphrase) {
            return Fehlschlag({Stopmeldung("Der Text wurde nicht gespeichert: Die Passphrase des "
                                           "Schlüssels zum Unterschreiben war falsch.")});
        }
        return OpenPgpFehlschlag(*openPgpFehler);
    }
    m_Stand = stand;
    if (!eigeneDatei) {
        Benenne(pfad);
    }
    if (!schutz) {
        VergissSchutz();
        return {};
    }
    if (neuePassphrase) {
        Behalte(std::move(neu));
    } else if (!schutz->mitPassphrase) {
        m_Passphrase.Leere();
    }
    // Asked once a document: the signature stays unrenewed from now on.
    m_OhneUnterschrift = m_OhneUnterschrift || (!schutz->unterzeichner.empty() && !unterschreiben);
    m_Schutz = std::move(schutz);
    return {};
}

Befehlsausgang Dokument::Loesche(const Antworten& antworten)
{
    const std::optional<bool> ja = antworten.Zu(Fragenart::Loeschen);
    if (!ja) {
        if (m_AktuellerPfad.empty()) {
            return Fehlschlag({Stopmeldung(std::string(KeineDatei))});
        }
        // The file last confirmed in the dialog, not the current path: after New it is still
        // the file opened before. The caption names it while the question is open.
        m_AktuellerPfad = m_DialogDateiname;
        m_TitelMitPfad = true;
        return Gefragt({Fragenart::Loeschen, "Wollen sie die Datei %1 wirklich löschen?",
                        std::string(AchtungTitel), m_DialogDateiname, false});
    }
    // Answered: the question was asked, and named this file.
    m_AktuellerPfad = m_DialogDateiname;
    m_TitelMitPfad = true;
    if (!*ja) {
        return Abbruch();
    }
    try {
        LoescheDatei(m_DialogDateiname);
    } catch (const DateiFehler& fehler) {
        return Fehlschlag(
            {Stopmeldung(fehler.Beschreibung()), Stopmeldung(std::string(KeineDatei))});
    }
    // The current path and the dialog keep the name of the deleted file.
    m_TextDatei.clear();
    m_TitelMitPfad = false;
    m_Art = {};
    VergissSchutz();
    m_Stand.reset();
    return {};
}

std::string FilterDenDateinamen(std::string_view Pfad)
{
    return std::string(Pfad.substr(Pfad.rfind('/') + 1));
}

std::string DeutscheZahl(std::size_t zahl)
{
    std::string ziffern = std::to_string(zahl);
    for (auto i = static_cast<std::ptrdiff_t>(ziffern.size()) - 3; i > 0; i -= 3) {
        ziffern.insert(static_cast<std::size_t>(i), 1, '.');
    }
    return ziffern;
}

} // namespace velmora
