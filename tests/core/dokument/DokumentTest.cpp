// The document without any window, on real files: each command of the document against each
// kind of file and each state the file can be in when the command comes, with the answers a
// user gives, row by row. Questions come back as values; what is asked, in which order, what
// the file holds afterwards and what the document says of itself are checked.
#include "core/dokument/Dokument.h"

#include "core/dokument/Datei.h"
#include "core/dokument/Grenzen.h"

#include "GnuPGHeim.h"
#include "OhneSperre.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* Passphrase = "Tagebuch 2026";

// The kinds of file a user opens: what its bytes are and what its text is.
enum class Art { Ansi, Utf8Lf, OpenPgp };

const char* Name(Art art)
{
    switch (art) {
    case Art::Ansi:
        return "Windows1252CrLf";
    case Art::Utf8Lf:
        return "Utf8Lf";
    case Art::OpenPgp:
        return "OpenPgp";
    }
    return "";
}

// The text as the editor holds it (no line break of its own at the end), in the kind's bytes.
std::string Text(Art art)
{
    return art == Art::Ansi ? std::string("Gr\xFC\xDF"
                                          "e\r\naus K\xF6ln")
                            : std::string("Grüße\naus Köln");
}

// What another program leaves in the file.
const std::string Fremd = "von anderswo\n";

enum class Zustand {
    Unveraendert,
    Geaendert,     // another program wrote it since
    Entfernt,      // gone since
    ZuGross,       // Open: the file is past the limit; Save: the text is
    Unzugaenglich, // a folder now stands where the file was
    Gesperrt,      // another program holds a lock on it
};

enum class Befehl { Oeffnen, Speichern, SpeichernUnterTxt, SpeichernUnterAsc, Loeschen, Neu };

struct Zeile
{
    const char* name;
    Befehl befehl;
    Zustand zustand;
    std::vector<bool> antworten;
    // Expected.
    std::vector<Fragenart> fragen;
    Befehlsausgang::Art ende;
    // What the file the command acted on holds then: the document's text, the other
    // program's, none, or what stood there before the command.
    enum class Datei { Unser, Fremd, Keine, Wie } datei;
    std::vector<std::string> meldungen;
};

void PrintTo(const Zeile& zeile, std::ostream* aus)
{
    *aus << zeile.name;
}

class DokumentBefehle : public testing::TestWithParam<std::tuple<Zeile, Art>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Heim.Bereit());
        m_Heim.Antworte(Passphrase);
        m_Ordner = m_Heim.Datei("texte");
        fs::create_directories(m_Ordner);
    }

    // The file as it is written for the kind: an OpenPGP file holds the text encrypted.
    std::string Dateibytes(Art art, const std::string& text)
    {
        const std::string datei = text + (art == Art::Ansi ? "\r\n" : "\n");
        if (art != Art::OpenPgp) {
            return datei;
        }
        return m_Heim
            .Gpg(std::string("--pinentry-mode loopback --passphrase '") + Passphrase +
                     "' --symmetric",
                 datei)
            .value_or("");
    }

    // The text in the file at pfad, decrypted where it is an OpenPGP file; none without one.
    std::optional<std::string> Klartext(const fs::path& pfad)
    {
        if (!fs::is_regular_file(pfad)) {
            return std::nullopt;
        }
        const std::string bytes = test::LiesDatei(pfad);
        if (!IstOpenPgp(bytes)) {
            return bytes;
        }
        return m_Heim.Gpg(std::string("--pinentry-mode loopback --passphrase '") + Passphrase +
                              "' --decrypt",
                          bytes);
    }

    test::GnuPGHeim m_Heim{VELMORA_PINENTRY};
    fs::path m_Ordner;
};

// Another process that holds a lock on the file until it ends.
struct Sperrer
{
    explicit Sperrer(const fs::path& pfad)
    {
        int rohr[2];
        if (pipe(rohr) != 0) {
            return;
        }
        m_Kind = fork();
        if (m_Kind == 0) {
            const int fd = open(pfad.c_str(), O_RDONLY);
            flock(fd, LOCK_EX);
            (void)!write(rohr[1], "x", 1);
            pause();
            _exit(0);
        }
        close(rohr[1]);
        char c;
        (void)!read(rohr[0], &c, 1);
        close(rohr[0]);
    }
    ~Sperrer()
    {
        if (m_Kind > 0) {
            kill(m_Kind, SIGKILL);
            waitpid(m_Kind, nullptr, 0);
        }
    }
    pid_t m_Kind = -1;
};

TEST_P(DokumentBefehle, AsksWhatTheTableSaysAndLeavesTheFileSo)
{
    const auto& [zeile, art] = GetParam();
    const bool pgp = art == Art::OpenPgp;
    const fs::path datei = m_Ordner / (pgp ? "a.gpg" : "a.txt");
    const std::string text = Text(art);
    test::SchreibeDatei(datei, Dateibytes(art, text));

    SofortAusfuehrer ausfuehrer;
    // The user, who knows the passphrase: every question counted.
    std::vector<Passphrasenfrage> passphrasenFragen;
    const Passphrasenquelle quelle = [&](const Passphrasenfrage& frage) {
        passphrasenFragen.push_back(frage);
        return std::optional<Geheimnis>(Geheimnis(Passphrase));
    };
    Dokument dokument(Kodierung::Utf8);
    std::string editor; // what the editor would hold
    if (zeile.befehl != Befehl::Oeffnen) {
        const Befehlsausgang geoeffnet = dokument.Oeffne(datei, ausfuehrer, quelle);
        ASSERT_EQ(geoeffnet.Ende, Befehlsausgang::Art::Fertig);
        editor = geoeffnet.Text;
        // The file's own last line break is part of the text the editor shows.
        EXPECT_EQ(editor, Dateibytes(art == Art::OpenPgp ? Art::Utf8Lf : art, text));
        editor.resize(editor.size() - (art == Art::Ansi ? 2 : 1));
    }

    std::optional<Sperrer> sperre;
    switch (zeile.zustand) {
    case Zustand::Unveraendert:
        break;
    case Zustand::Geaendert:
        test::SchreibeDatei(datei, Fremd);
        break;
    case Zustand::Entfernt:
        fs::remove(datei);
        break;
    case Zustand::ZuGross:
        if (zeile.befehl == Befehl::Oeffnen) {
            test::SchreibeDatei(datei, Dateibytes(art, std::string(GroessteDatei, 'x')));
        } else {
            editor = std::string(GroessteDatei, 'x');
        }
        break;
    case Zustand::Unzugaenglich:
        fs::remove(datei);
        fs::create_directory(datei);
        break;
    case Zustand::Gesperrt:
        sperre.emplace(datei);
        break;
    }
    const std::optional<std::string> vorher = Klartext(datei);

    std::vector<Fragenart> gefragt;
    Antworten antworten;
    const auto befehl = [&](const Antworten& a) {
        switch (zeile.befehl) {
        case Befehl::Oeffnen:
            return dokument.Oeffne(datei, ausfuehrer, quelle);
        case Befehl::Speichern:
            return dokument.Speichere(editor, a, ausfuehrer, quelle);
        case Befehl::SpeichernUnterTxt:
            return dokument.SpeichereUnter(m_Ordner / "b.txt", editor, a, ausfuehrer, quelle);
        case Befehl::SpeichernUnterAsc:
            return dokument.SpeichereUnter(m_Ordner / "b.asc", editor, a, ausfuehrer, quelle);
        case Befehl::Loeschen:
            return dokument.Loesche(a);
        case Befehl::Neu:
            dokument.Neu();
            return Befehlsausgang{};
        }
        return Befehlsausgang{};
    };
    const std::size_t gefragtBeimOeffnen = passphrasenFragen.size();
    // A protected text asks before it goes readable; here the user says Yes.
    const bool unverschluesselt = pgp && zeile.befehl == Befehl::SpeichernUnterTxt;
    if (unverschluesselt) {
        const Befehlsausgang erst = befehl(antworten);
        ASSERT_EQ(erst.Ende, Befehlsausgang::Art::Frage);
        EXPECT_EQ(erst.Frage->Art, Fragenart::Unverschluesselt);
        EXPECT_EQ(erst.Frage->Titel, "Achtung!");
        EXPECT_TRUE(erst.Frage->NeinVorgabe);
        antworten.Setze(Fragenart::Unverschluesselt, true);
    }
    Befehlsausgang ausgang = befehl(antworten);
    while (ausgang.Ende == Befehlsausgang::Art::Frage) {
        ASSERT_LT(gefragt.size(), zeile.antworten.size()) << "one question too many";
        EXPECT_FALSE(ausgang.Frage->Text.empty());
        antworten.Setze(ausgang.Frage->Art, zeile.antworten[gefragt.size()]);
        gefragt.push_back(ausgang.Frage->Art);
        ausgang = befehl(antworten);
    }
    EXPECT_EQ(gefragt, zeile.fragen);
    // Open of a protected file asks its passphrase once; Save asks none; a text that gets
    // its first passphrase asks for a new one once.
    EXPECT_EQ(gefragtBeimOeffnen, pgp && zeile.befehl != Befehl::Oeffnen ? 1u : 0u);
    const bool neu = !pgp && zeile.befehl == Befehl::SpeichernUnterAsc &&
                     zeile.ende == Befehlsausgang::Art::Fertig;
    const bool beimOeffnen = pgp && zeile.befehl == Befehl::Oeffnen &&
                             zeile.zustand != Zustand::Entfernt &&
                             zeile.zustand != Zustand::Unzugaenglich;
    ASSERT_EQ(passphrasenFragen.size() - gefragtBeimOeffnen, neu || beimOeffnen ? 1u : 0u);
    if (neu) {
        EXPECT_TRUE(passphrasenFragen.back().Neu);
        EXPECT_EQ(passphrasenFragen.back().Datei, "b.asc");
    }
    EXPECT_EQ(ausgang.Ende, zeile.ende);
    std::vector<std::string> meldungen;
    for (const Meldung& m : ausgang.Meldungen) {
        meldungen.push_back(m.Text);
        EXPECT_EQ(m.Titel, "Fehler!");
    }
    // "*" stands for a failure of the system in its own words, whatever they are.
    ASSERT_EQ(meldungen.size(), zeile.meldungen.size());
    for (std::size_t i = 0; i < meldungen.size(); ++i) {
        if (zeile.meldungen[i] != "*") {
            EXPECT_EQ(meldungen[i], zeile.meldungen[i]);
        }
    }

    const fs::path ziel = zeile.befehl == Befehl::SpeichernUnterTxt   ? m_Ordner / "b.txt"
                          : zeile.befehl == Befehl::SpeichernUnterAsc ? m_Ordner / "b.asc"
                                                                      : datei;
    const std::string unser = editor + (dokument.Art().Umbruch == Zeilenende::Lf ? "\n" : "\r\n");
    switch (zeile.datei) {
    case Zeile::Datei::Unser:
        EXPECT_EQ(Klartext(ziel), unser);
        break;
    case Zeile::Datei::Fremd:
        EXPECT_EQ(Klartext(ziel), Fremd);
        break;
    case Zeile::Datei::Keine:
        EXPECT_FALSE(fs::exists(ziel));
        break;
    case Zeile::Datei::Wie:
        EXPECT_EQ(Klartext(ziel), vorher);
        break;
    }

    // What the document says of itself afterwards.
    if (zeile.ende == Befehlsausgang::Art::Fertig && zeile.befehl == Befehl::Oeffnen) {
        EXPECT_EQ(ausgang.Text, Dateibytes(art == Art::OpenPgp ? Art::Utf8Lf : art, text));
        EXPECT_EQ(dokument.Art().Zeichen,
                  art == Art::Ansi ? Kodierung::Windows1252 : Kodierung::Utf8);
        EXPECT_EQ(dokument.Art().Umbruch, art == Art::Ansi ? Zeilenende::CrLf : Zeilenende::Lf);
    }
    if (zeile.befehl == Befehl::Oeffnen && zeile.ende != Befehlsausgang::Art::Fertig) {
        // The text open before stays; the dialog remembers the file all the same.
        EXPECT_EQ(dokument.AktuellerPfad(), "");
        EXPECT_EQ(dokument.DialogDateiname(), datei.string());
        EXPECT_EQ(dokument.Titel(), "Velmora");
        EXPECT_TRUE(ausgang.Text.empty());
    }
    if (zeile.ende == Befehlsausgang::Art::Fertig && zeile.befehl != Befehl::Loeschen &&
        zeile.befehl != Befehl::Neu) {
        EXPECT_EQ(dokument.SpeicherZiel(), ziel.string());
        EXPECT_EQ(dokument.Titel(), "Velmora  - " + ziel.filename().string());
        // Saved or opened just now: the next Save asks nothing but what the size asks.
        const Befehlsausgang wieder = dokument.Speichere(editor, {}, ausfuehrer, quelle);
        if (zeile.zustand == Zustand::ZuGross) {
            EXPECT_EQ(wieder.Frage->Art, Fragenart::ZuGross);
        } else {
            EXPECT_EQ(wieder.Ende, Befehlsausgang::Art::Fertig);
        }
        // Protected as the name or the file says.
        const bool geschuetzt = zeile.befehl == Befehl::SpeichernUnterAsc ||
                                (pgp && zeile.befehl != Befehl::SpeichernUnterTxt);
        EXPECT_EQ(dokument.Schutz().has_value(), geschuetzt);
        EXPECT_EQ(IstOpenPgp(test::LiesDatei(ziel)), geschuetzt);
        if (zeile.befehl == Befehl::SpeichernUnterAsc) {
            EXPECT_TRUE(test::LiesDatei(ziel).starts_with("-----BEGIN PGP MESSAGE-----"));
        }
    }
}

using enum Fragenart;
using A = Befehlsausgang::Art;
using D = Zeile::Datei;
const std::string ZuGrossMeldung = "Datei zu Groß für den Editor!";
const std::string KeineDatei = "Es ist keine Datei vorhanden!";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dokument, DokumentBefehle, testing::Combine(testing::Values(
    //    row                               command                     file state               answers         asked                    ends           file then  messages
    Zeile{"OpenUnchanged",                  Befehl::Oeffnen,            Zustand::Unveraendert,   {},             {},                      A::Fertig,     D::Wie,   {}},
    Zeile{"OpenTooLarge",                   Befehl::Oeffnen,            Zustand::ZuGross,        {},             {},                      A::Fehlgeschlagen, D::Wie, {ZuGrossMeldung}},
    Zeile{"OpenGone",                       Befehl::Oeffnen,            Zustand::Entfernt,       {},             {},                      A::Fehlgeschlagen, D::Keine, {}},
    Zeile{"OpenAFolder",                    Befehl::Oeffnen,            Zustand::Unzugaenglich,  {},             {},                      A::Fehlgeschlagen, D::Wie, {}},
    Zeile{"SaveUnchanged",                  Befehl::Speichern,          Zustand::Unveraendert,   {},             {},                      A::Fertig,     D::Unser, {}},
    Zeile{"SaveChangedNo",                  Befehl::Speichern,          Zustand::Geaendert,      {false},        {Geaendert},             A::Abgebrochen, D::Fremd, {}},
    Zeile{"SaveChangedYes",                 Befehl::Speichern,          Zustand::Geaendert,      {true},         {Geaendert},             A::Fertig,     D::Unser, {}},
    Zeile{"SaveLockedNo",                   Befehl::Speichern,          Zustand::Gesperrt,       {false},        {Gesperrt},              A::Abgebrochen, D::Wie,  {}},
    Zeile{"SaveLockedYes",                  Befehl::Speichern,          Zustand::Gesperrt,       {true},         {Gesperrt},              A::Fertig,     D::Unser, {}},
    Zeile{"SaveGoneWritesItAnew",           Befehl::Speichern,          Zustand::Entfernt,       {},             {},                      A::Fertig,     D::Unser, {}},
    Zeile{"SaveTooLargeNo",                 Befehl::Speichern,          Zustand::ZuGross,        {false},        {ZuGross},               A::Abgebrochen, D::Wie,  {}},
    Zeile{"SaveTooLargeYes",                Befehl::Speichern,          Zustand::ZuGross,        {true},         {ZuGross},               A::Fertig,     D::Unser, {}},
    Zeile{"SaveOverAFolder",                Befehl::Speichern,          Zustand::Unzugaenglich,  {},             {},                      A::Fehlgeschlagen, D::Wie, {"*"}},
    Zeile{"SaveAsReadable",                 Befehl::SpeichernUnterTxt,  Zustand::Geaendert,      {},             {},                      A::Fertig,     D::Unser, {}},
    Zeile{"SaveAsArmoured",                 Befehl::SpeichernUnterAsc,  Zustand::Unveraendert,   {},             {},                      A::Fertig,     D::Unser, {}},
    Zeile{"SaveAsTooLargeNo",               Befehl::SpeichernUnterTxt,  Zustand::ZuGross,        {false},        {ZuGross},               A::Abgebrochen, D::Keine, {}},
    Zeile{"DeleteYes",                      Befehl::Loeschen,           Zustand::Unveraendert,   {true},         {Loeschen},              A::Fertig,     D::Keine, {}},
    Zeile{"DeleteNo",                       Befehl::Loeschen,           Zustand::Unveraendert,   {false},        {Loeschen},              A::Abgebrochen, D::Wie,  {}},
    Zeile{"DeleteGone",                     Befehl::Loeschen,           Zustand::Entfernt,       {true},         {Loeschen},              A::Fehlgeschlagen, D::Keine, {"*", KeineDatei}},
    Zeile{"NewLeavesTheFile",               Befehl::Neu,                Zustand::Unveraendert,   {},             {},                      A::Fertig,     D::Wie,   {}}
), testing::Values(Art::Ansi, Art::Utf8Lf, Art::OpenPgp)),
[](const testing::TestParamInfo<std::tuple<Zeile, Art>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
});
// clang-format on

// A failed delete names the system's reason first, then that there is no file.
TEST(DokumentLoeschen, AFailureSaysWhyAndThatThereIsNoFile)
{
    char muster[] = "/tmp/velmora-dok-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    const fs::path ordner = muster;
    test::SchreibeDatei(ordner / "a.txt", "a\r\n");
    SofortAusfuehrer ausfuehrer;
    Dokument dokument;
    ASSERT_EQ(dokument.Oeffne(ordner / "a.txt", ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
    fs::remove(ordner / "a.txt");
    Antworten ja;
    ja.Setze(Fragenart::Loeschen, true);
    const Befehlsausgang ausgang = dokument.Loesche(ja);
    ASSERT_EQ(ausgang.Meldungen.size(), 2u);
    EXPECT_EQ(ausgang.Meldungen[0].Text, "Datei nicht gefunden");
    EXPECT_EQ(ausgang.Meldungen[1].Text, "Es ist keine Datei vorhanden!");
    // The caption still names the file, and Save has nowhere of its own to write.
    EXPECT_EQ(dokument.Titel(), "Velmora  - a.txt");
    fs::remove_all(ordner);
}

// The questions name the file for the window to show in its own way, and say Yes or No.
TEST(DokumentFragen, NameTheFileAndSayWhichAnswerIsSafe)
{
    char muster[] = "/tmp/velmora-dok-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    const fs::path datei = fs::path(muster) / "brief.txt";
    test::SchreibeDatei(datei, "alt\r\n");
    SofortAusfuehrer ausfuehrer;
    Dokument dokument;
    ASSERT_EQ(dokument.Oeffne(datei, ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
    test::SchreibeDatei(datei, "neu\r\n");

    const Befehlsausgang geaendert = dokument.Speichere("alt", {}, ausfuehrer);
    ASSERT_TRUE(geaendert.Frage);
    EXPECT_EQ(geaendert.Frage->Text,
              "Die Datei %1 wurde seit dem Öffnen oder letzten Speichern von einem anderen "
              "Programm geändert. Soll sie trotzdem mit diesem Text überschrieben werden?");
    EXPECT_EQ(geaendert.Frage->Datei, datei.string());
    EXPECT_EQ(geaendert.Frage->Titel, "Achtung!");
    EXPECT_TRUE(geaendert.Frage->NeinVorgabe);

    Antworten ja;
    ja.Setze(Fragenart::Geaendert, true);
    const Befehlsausgang gross = dokument.Speichere(std::string(40000, 'x'), ja, ausfuehrer);
    ASSERT_TRUE(gross.Frage);
    EXPECT_EQ(gross.Frage->Text, "Mit 40.002 Byte wird die Datei zu groß, um sie hier wieder zu "
                                 "öffnen; das geht bis 32.767 Byte. Trotzdem speichern?");
    EXPECT_EQ(gross.Frage->Titel, "Velmora");
    EXPECT_TRUE(gross.Frage->Datei.empty());

    const Befehlsausgang loeschen = dokument.Loesche({});
    ASSERT_TRUE(loeschen.Frage);
    EXPECT_EQ(loeschen.Frage->Text, "Wollen sie die Datei %1 wirklich löschen?");
    EXPECT_FALSE(loeschen.Frage->NeinVorgabe);
    fs::remove_all(muster);
}

// A pure-ASCII file takes a character beyond ASCII in UTF-8 on a UTF-8 system only; a new text
// and a file with Windows-1252 bytes of its own stay.
TEST(DokumentKodierung, APureAsciiFileMovesToTheSystemsUtf8)
{
    char muster[] = "/tmp/velmora-dok-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    const fs::path ascii = fs::path(muster) / "ascii.txt";
    const fs::path ansi = fs::path(muster) / "ansi.txt";
    test::SchreibeDatei(ascii, "abc\r\n");
    test::SchreibeDatei(ansi, "\xE4\r\n");
    SofortAusfuehrer ausfuehrer;
    struct Fall
    {
        Kodierung system;
        const fs::path* datei;
        Kodierung danach;
    };
    for (const Fall& fall : {Fall{Kodierung::Utf8, &ascii, Kodierung::Utf8},
                             Fall{Kodierung::Windows1252, &ascii, Kodierung::Windows1252},
                             Fall{Kodierung::Utf8, &ansi, Kodierung::Windows1252},
                             Fall{Kodierung::Utf8, nullptr, Kodierung::Windows1252}}) {
        Dokument dokument(fall.system);
        std::string text;
        if (fall.datei) {
            text = dokument.Oeffne(*fall.datei, ausfuehrer).Text;
        } else {
            dokument.Neu();
        }
        dokument.NimmZeichenAuf(text);
        EXPECT_EQ(dokument.Art().Zeichen, fall.danach)
            << (fall.datei ? fall.datei->string() : "new text");
    }
    fs::remove_all(muster);
}

// The file name part after the last "/", the one separator of this system, and the caption.
TEST(DokumentTitel, NamesTheFileAfterTheLastSeparator)
{
    struct Fall
    {
        const char* pfad;
        const char* name;
    };
    // clang-format off
    for (const Fall& fall : {
             Fall{"Neu.txt",                       "Neu.txt"},
             Fall{"/home/anna/texte/brief.txt",    "brief.txt"},
             // "\\" is an ordinary character of a file name on this system.
             Fall{"/home/anna/back\\slash.txt",    "back\\slash.txt"},
             Fall{"C:\\Texte\\Brief.cry",          "C:\\Texte\\Brief.cry"},
             Fall{"/home/anna/",                   ""},
             Fall{"/",                             ""},
             Fall{"",                              ""},
             Fall{"texte/brief.txt",               "brief.txt"},
             Fall{"/home/anna/Büro/Schlüssel ä.cry", "Schlüssel ä.cry"},
             Fall{"/home/anna/caf\xE9.txt",        "caf\xE9.txt"}}) {
        // clang-format on
        EXPECT_EQ(FilterDenDateinamen(fall.pfad), fall.name) << fall.pfad;
    }
    Dokument dokument;
    EXPECT_EQ(dokument.Titel(), "Velmora");
    dokument.Neu();
    EXPECT_EQ(dokument.Titel(), "Velmora  - Neu.txt");
}

// Which file each command leaves as the current path, the dialog's file and the text's own,
// from a state in which all three differ, so that a transition that touches the wrong one
// shows.
class DokumentPfade : public testing::Test
{
protected:
    void SetUp() override
    {
        char muster[] = "/tmp/velmora-dok-XXXXXX";
        ASSERT_TRUE(mkdtemp(muster));
        m_Wurzel = muster;
        fs::create_directories(m_Wurzel / "texte");
        fs::create_directories(m_Wurzel / "post");
        A = (m_Wurzel / "texte/a.txt").string();
        B = (m_Wurzel / "texte/b.cry").string();
        C = (m_Wurzel / "post/c.txt").string();
        test::SchreibeDatei(A, "a\r\n");
        test::SchreibeDatei(C, "c\r\n");
    }
    void TearDown() override { fs::remove_all(m_Wurzel); }

    // a.txt read, then b.cry chosen but not read (it does not exist).
    void Belebe()
    {
        ASSERT_EQ(m_Dokument.Oeffne(A, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
        ASSERT_EQ(m_Dokument.Oeffne(B, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fehlgeschlagen);
    }
    // As the window does it: asked first, then called again with the answer.
    Befehlsausgang Loesche(bool ja)
    {
        Befehlsausgang frage = m_Dokument.Loesche({});
        if (frage.Ende != Befehlsausgang::Art::Frage) {
            return frage;
        }
        Antworten antworten;
        antworten.Setze(Fragenart::Loeschen, ja);
        return m_Dokument.Loesche(antworten);
    }
    void Erwarte(const std::string& aktuell, const std::string& dialog, const std::string& eigen,
                 const std::string& titel, const std::optional<std::string>& ziel,
                 const std::string& vorschlag)
    {
        EXPECT_EQ(m_Dokument.AktuellerPfad(), aktuell);
        EXPECT_EQ(m_Dokument.DialogDateiname(), dialog);
        EXPECT_EQ(m_Dokument.TextDatei(), eigen);
        EXPECT_EQ(m_Dokument.Titel(), titel);
        EXPECT_EQ(m_Dokument.SpeicherZiel(), ziel);
        EXPECT_EQ(m_Dokument.SpeichernVorschlag(), vorschlag);
    }

    fs::path m_Wurzel;
    std::string A, B, C;
    SofortAusfuehrer m_Ausfuehrer;
    Dokument m_Dokument;
};

TEST_F(DokumentPfade, StartAndNew)
{
    Erwarte("", "", "", "Velmora", std::nullopt, "Neu.txt");
    m_Dokument.Neu();
    Erwarte("Neu.txt", "", "", "Velmora  - Neu.txt", std::nullopt, "Neu.txt");
    Belebe();
    m_Dokument.Neu();
    Erwarte("Neu.txt", B, "", "Velmora  - Neu.txt", std::nullopt,
            (m_Wurzel / "texte/Neu.txt").string());
}

TEST_F(DokumentPfade, OpenAndSave)
{
    Belebe();
    Erwarte(A, B, A, "Velmora  - a.txt", A, A);
    ASSERT_EQ(m_Dokument.Oeffne(C, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
    Erwarte(C, C, C, "Velmora  - c.txt", C, C);
    ASSERT_EQ(m_Dokument.Speichere("c2", {}, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
    Erwarte(C, C, C, "Velmora  - c.txt", C, C);
    ASSERT_EQ(m_Dokument.SpeichereUnter(A, "a2", {}, m_Ausfuehrer).Ende,
              Befehlsausgang::Art::Fertig);
    Erwarte(A, A, A, "Velmora  - a.txt", A, A);
    EXPECT_EQ(test::LiesDatei(A), "a2\r\n");
    // A new text has no file of its own: Save asks for a name.
    m_Dokument.Neu();
    EXPECT_EQ(m_Dokument.Speichere("n", {}, m_Ausfuehrer).Ende, Befehlsausgang::Art::NameFehlt);
}

TEST_F(DokumentPfade, OpenFailedAfterNewKeepsTheNewText)
{
    m_Dokument.Neu();
    ASSERT_EQ(m_Dokument.Oeffne(B, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fehlgeschlagen);
    Erwarte("Neu.txt", B, "", "Velmora  - Neu.txt", std::nullopt,
            (m_Wurzel / "texte/Neu.txt").string());
}

TEST_F(DokumentPfade, DeleteTakesTheDialogsFile)
{
    Belebe();
    // The question names b.cry, the file last confirmed, and the caption shows it meanwhile.
    const Befehlsausgang frage = m_Dokument.Loesche({});
    ASSERT_EQ(frage.Ende, Befehlsausgang::Art::Frage);
    EXPECT_EQ(frage.Frage->Datei, B);
    Erwarte(B, B, A, "Velmora  - b.cry", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
    EXPECT_EQ(Loesche(false).Ende, Befehlsausgang::Art::Abgebrochen);
    Erwarte(B, B, A, "Velmora  - b.cry", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
    // b.cry does not exist: the deletion fails and nothing changes.
    EXPECT_EQ(Loesche(true).Ende, Befehlsausgang::Art::Fehlgeschlagen);
    Erwarte(B, B, A, "Velmora  - b.cry", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
}

TEST_F(DokumentPfade, DeleteAfterOpenAndNew)
{
    ASSERT_EQ(m_Dokument.Oeffne(A, m_Ausfuehrer).Ende, Befehlsausgang::Art::Fertig);
    m_Dokument.Neu();
    EXPECT_EQ(Loesche(false).Ende, Befehlsausgang::Art::Abgebrochen);
    Erwarte(A, A, "", "Velmora  - a.txt", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
    EXPECT_EQ(Loesche(true).Ende, Befehlsausgang::Art::Fertig);
    EXPECT_FALSE(fs::exists(A));
    Erwarte(A, A, "", "Velmora", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
    // Asked again, it asks again about the same name, which is gone now.
    EXPECT_EQ(Loesche(true).Ende, Befehlsausgang::Art::Fehlgeschlagen);
    Erwarte(A, A, "", "Velmora  - a.txt", std::nullopt, (m_Wurzel / "texte/Neu.txt").string());
}

TEST_F(DokumentPfade, DeleteWithoutAPathStopsAtOnce)
{
    const Befehlsausgang ausgang = Loesche(true);
    EXPECT_EQ(ausgang.Ende, Befehlsausgang::Art::Fehlgeschlagen);
    ASSERT_EQ(ausgang.Meldungen.size(), 1u);
    EXPECT_EQ(ausgang.Meldungen[0].Text, "Es ist keine Datei vorhanden!");
    Erwarte("", "", "", "Velmora", std::nullopt, "Neu.txt");
    // After New without a dialog the question names no file, and the path empties.
    m_Dokument.Neu();
    EXPECT_EQ(Loesche(false).Ende, Befehlsausgang::Art::Abgebrochen);
    Erwarte("", "", "", "Velmora  - ", std::nullopt, "Neu.txt");
    EXPECT_EQ(Loesche(true).Ende, Befehlsausgang::Art::Fehlgeschlagen);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A complete new version that a cut-off save left beside the file: Open offers it, No the
// default; Yes makes it the file and removes it, No opens the file as it is and keeps it.
TEST(DokumentNeueFassung, OpenOffersItAndTakesItOnlyOnYes)
{
    for (const bool ja : {true, false}) {
        char muster[] = "/tmp/velmora-dok-XXXXXX";
        ASSERT_TRUE(mkdtemp(muster));
        const fs::path datei = fs::path(muster) / "brief.txt";
        const fs::path fassung = fs::path(muster) / "brief.txt.velmora-neu";
        test::SchreibeDatei(datei, "alt\r\n");
        fs::last_write_time(datei, fs::last_write_time(datei) - std::chrono::hours(1));
        test::SchreibeDatei(fassung, "neu\r\n");
        SofortAusfuehrer ausfuehrer;
        Dokument dokument;
        const Befehlsausgang frage = dokument.Oeffne(datei, ausfuehrer);
        ASSERT_EQ(frage.Ende, Befehlsausgang::Art::Frage);
        EXPECT_EQ(frage.Frage->Art, Fragenart::NeueFassung);
        EXPECT_EQ(frage.Frage->Datei, datei.string());
        EXPECT_TRUE(frage.Frage->NeinVorgabe);
        // Nothing changed while the question is open.
        EXPECT_EQ(dokument.Titel(), "Velmora");
        EXPECT_EQ(test::LiesDatei(datei), "alt\r\n");

        Antworten antworten;
        antworten.Setze(Fragenart::NeueFassung, ja);
        const Befehlsausgang ausgang = dokument.Oeffne(datei, antworten, ausfuehrer);
        ASSERT_EQ(ausgang.Ende, Befehlsausgang::Art::Fertig);
        EXPECT_EQ(ausgang.Text, ja ? "neu\r\n" : "alt\r\n");
        EXPECT_EQ(test::LiesDatei(datei), ja ? "neu\r\n" : "alt\r\n");
        EXPECT_EQ(fs::exists(fassung), !ja);
        fs::remove_all(muster);
    }
}

// On a system that grants no memory locked against swapping, the passphrase is not kept after
// Open: Save asks for one again, as for a new one, and encrypts with what was given.
TEST(DokumentOhneSperre, ThePassphraseIsNotKeptAndSaveAsksAgain)
{
    test::GnuPGHeim heim{VELMORA_PINENTRY};
    ASSERT_TRUE(heim.Bereit());
    const std::string gpgPassphrase = "--pinentry-mode loopback --passphrase '";
    const fs::path datei = heim.Datei("tagebuch.gpg");
    test::SchreibeDatei(
        datei,
        heim.Gpg(gpgPassphrase + Passphrase + "' --symmetric", "Liebes Tagebuch\n").value_or(""));

    const pid_t kind = fork();
    if (kind == 0) {
        if (!test::NimmDieSperreWeg()) {
            _exit(2);
        }
        SofortAusfuehrer ausfuehrer;
        std::vector<bool> neu;
        const Passphrasenquelle quelle = [&](const Passphrasenfrage& frage) {
            neu.push_back(frage.Neu);
            return std::optional<Geheimnis>(Geheimnis(frage.Neu ? "Neu 2027" : Passphrase));
        };
        Dokument dokument(Kodierung::Utf8);
        const Befehlsausgang auf = dokument.Oeffne(datei, ausfuehrer, quelle);
        if (auf.Ende != Befehlsausgang::Art::Fertig || auf.Text != "Liebes Tagebuch\n") {
            _exit(3);
        }
        if (dokument.HaeltPassphrase() || !dokument.Schutz()) {
            _exit(4);
        }
        if (dokument.Speichere("Liebes Tagebuch!", {}, ausfuehrer, quelle).Ende !=
            Befehlsausgang::Art::Fertig) {
            _exit(5);
        }
        _exit(neu == std::vector<bool>{false, true} && !dokument.HaeltPassphrase() ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(heim.Gpg(gpgPassphrase + "Neu 2027' --decrypt", test::LiesDatei(datei)),
              "Liebes Tagebuch!\n");
}

} // namespace
} // namespace velmora
