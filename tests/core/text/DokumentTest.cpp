// The document state without any window: each outcome of a document command, row by row,
// from a state in which the current path, the dialog file name and the text's own file all
// differ, so that a transition that touches the wrong one shows.
#include "core/text/Dokument.h"

#include "QtAusgabe.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// A step of a command; returns the file that Delete asked about, if it asked.
using Schritt = std::function<std::optional<QString>(Dokument&)>;

// Each builder captures its path by value and wraps one Dokument call. Only Loeschen can return a
// question, so for these steps the row's asked column is keine.
Schritt Neu()
{
    return [](Dokument& d) -> std::optional<QString> {
        d.NeuerText();
        return std::nullopt;
    };
}

// From Belebt, a successful read of C moves all three names to C (row OpenRead), so Save writes C
// and Save As proposes C.
Schritt Gelesen(const QString& pfad)
{
    return [pfad](Dokument& d) -> std::optional<QString> {
        d.DateiGelesen(pfad);
        return std::nullopt;
    };
}

// A cancelled open leaves every value of Belebt as it was (row OpenCancelled).
Schritt Abgebrochen()
{
    return [](Dokument& d) -> std::optional<QString> {
        d.OeffnenAbgebrochen();
        return std::nullopt;
    };
}

// A failed read moves only the dialog file name. From Belebt, row OpenFailed expects the current
// path and own file still to be a.txt while the dialog name becomes c.txt.
Schritt NichtGelesen(const QString& pfad)
{
    return [pfad](Dokument& d) -> std::optional<QString> {
        d.LesenFehlgeschlagen(pfad);
        return std::nullopt;
    };
}

// In row Save the state after saving equals that of Belebt, with a.txt still the save target.
Schritt Speichern()
{
    return [](Dokument& d) -> std::optional<QString> {
        d.Gespeichert();
        return std::nullopt;
    };
}

// Save As to C sets all three names to C, also after New when there was no own file (row
// SaveAsANewText).
Schritt SpeichernUnter(const QString& pfad)
{
    return [pfad](Dokument& d) -> std::optional<QString> {
        d.GespeichertUnter(pfad);
        return std::nullopt;
    };
}

// The user's side once a question is asked: declined, file deleted, or deletion failed.
enum class Antwort { Nein, Geloescht, Fehlgeschlagen };

Schritt Loeschen(Antwort antwort)
{
    return [antwort](Dokument& d) {
        // The question comes first, and an answer is passed on only when it names a file. With
        // nullopt none of the three follow-ups runs, as in rows DeleteWithEmptyPath and
        // DeleteAgainStopsAtFirstStep.
        const std::optional<QString> frage = d.FrageLoeschen();
        if (frage) {
            switch (antwort) {
            case Antwort::Nein:
                d.LoeschenVerneint();
                break;
            case Antwort::Geloescht:
                d.DateiGeloescht();
                break;
            case Antwort::Fehlgeschlagen:
                d.LoeschenFehlgeschlagen();
                break;
            }
        }
        // The question is returned so that the test can compare the file asked about with the
        // row's asked column.
        return frage;
    };
}

// A and B share the folder /texte while C lies in /post. In the rows, the Save As proposal after
// New follows the dialog name's folder: /texte/Neu.txt from Belebt, but /post/Neu.txt after a
// failed read of C.
const QString A = u"/texte/a.txt"_s;
const QString B = u"/texte/b.cry"_s;
const QString C = u"/post/c.txt"_s;

// a.txt read, then b.cry chosen but not read: the current path and the text's own file are
// a.txt, the dialog file name is b.cry.
const std::vector<Schritt> Belebt = {Gelesen(A), NichtGelesen(B)};

// One table row holds the steps that build the state, the step under test and the values expected
// afterwards.
struct Zeile
{
    const char* name;
    std::vector<Schritt> vorher;
    // May be nullptr. Then only the steps in vorher run and nothing is asked (rows Start and
    // BeforeTheRows).
    Schritt schritt;
    // Expected afterwards.
    QString aktuellerPfad;
    QString dialogDateiname;
    QString textDatei;
    QString titel;
    std::optional<QString> frage; // the file Delete asked about
    // keine where Save has no file to write, for example after New or after a deletion (rows New
    // and DeleteYesDeleted).
    std::optional<QString> speicherZiel;
    QString vorschlag; // of the Save As dialog
};

// Lets googletest print a row by its name rather than as raw bytes.
void PrintTo(const Zeile& zeile, std::ostream* aus)
{
    *aus << zeile.name;
}

class DokumentTabelle : public testing::TestWithParam<Zeile>
{
};

TEST_P(DokumentTabelle, LeavesWhatTheStateTableSays)
{
    const Zeile& zeile = GetParam();
    Dokument dokument;
    // Questions asked by setup steps are dropped, so only the step under test is compared for what
    // Delete asked.
    for (const Schritt& schritt : zeile.vorher) {
        schritt(dokument);
    }
    const std::optional<QString> frage =
        zeile.schritt ? zeile.schritt(dokument) : std::optional<QString>();

    // Every row checks all seven values, so a transition that touches the wrong name fails even
    // where the row is about another column.
    EXPECT_EQ(dokument.AktuellerPfad(), zeile.aktuellerPfad);
    EXPECT_EQ(dokument.DialogDateiname(), zeile.dialogDateiname);
    EXPECT_EQ(dokument.TextDatei(), zeile.textDatei);
    EXPECT_EQ(dokument.Titel(), zeile.titel);
    EXPECT_EQ(frage, zeile.frage);
    EXPECT_EQ(dokument.SpeicherZiel(), zeile.speicherZiel);
    EXPECT_EQ(dokument.SpeichernVorschlag(), zeile.vorschlag);
}

// The current path that New sets has no folder. Save As proposes it bare when there is no dialog
// name (rows Start and NewAtStart).
const QString Neu_ = u"Neu.txt"_s;
// The caption with no file in it, as at Start and in rows DeleteYesDeleted and
// DeleteYesAfterOpenAndNew.
const QString Velmora = u"Velmora"_s;
// Stands for an empty optional in the asked and Save writes columns.
const auto keine = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dokument, DokumentTabelle, testing::Values(
    //    row                              before      step                                 current  dialog  own  caption                        asked  Save writes  Save As proposes
    Zeile{"Start",                         {},         nullptr,                             u""_s,   u""_s,  u""_s, Velmora,                    keine, keine, u"Neu.txt"_s},
    Zeile{"BeforeTheRows",                 Belebt,     nullptr,                             A,       B,      A,   u"Velmora  - a.txt"_s,         keine, A,     A},
    Zeile{"New",                           Belebt,     Neu(),                               Neu_,    B,      u""_s, u"Velmora  - Neu.txt"_s,     keine, keine, u"/texte/Neu.txt"_s},
    Zeile{"NewAtStart",                    {},         Neu(),                               Neu_,    u""_s,  u""_s, u"Velmora  - Neu.txt"_s,     keine, keine, u"Neu.txt"_s},
    Zeile{"OpenRead",                      Belebt,     Gelesen(C),                          C,       C,      C,   u"Velmora  - c.txt"_s,         keine, C,     C},
    Zeile{"OpenCancelled",                 Belebt,     Abgebrochen(),                       A,       B,      A,   u"Velmora  - a.txt"_s,         keine, A,     A},
    Zeile{"OpenFailed",                    Belebt,     NichtGelesen(C),                     A,       C,      A,   u"Velmora  - a.txt"_s,         keine, A,     A},
    Zeile{"OpenFailedAfterNew",            {Neu()},    NichtGelesen(C),                     Neu_,    C,      u""_s, u"Velmora  - Neu.txt"_s,     keine, keine, u"/post/Neu.txt"_s},
    Zeile{"Save",                          Belebt,     Speichern(),                         A,       B,      A,   u"Velmora  - a.txt"_s,         keine, A,     A},
    Zeile{"SaveAs",                        Belebt,     SpeichernUnter(C),                   C,       C,      C,   u"Velmora  - c.txt"_s,         keine, C,     C},
    Zeile{"SaveAsANewText",                {Neu()},    SpeichernUnter(C),                   C,       C,      C,   u"Velmora  - c.txt"_s,         keine, C,     C},
    Zeile{"DeleteWithEmptyPath",           {},         Loeschen(Antwort::Geloescht),        u""_s,   u""_s,  u""_s, Velmora,                    keine, keine, u"Neu.txt"_s},
    Zeile{"DeleteNo",                      Belebt,     Loeschen(Antwort::Nein),             B,       B,      A,   u"Velmora  - b.cry"_s,         B,     keine, u"/texte/Neu.txt"_s},
    Zeile{"DeleteYesDeleted",              Belebt,     Loeschen(Antwort::Geloescht),        B,       B,      u""_s, Velmora,                    B,     keine, u"/texte/Neu.txt"_s},
    Zeile{"DeleteYesFailed",               Belebt,     Loeschen(Antwort::Fehlgeschlagen),   B,       B,      A,   u"Velmora  - b.cry"_s,         B,     keine, u"/texte/Neu.txt"_s},
    // Opened, then New: the question names the opened file, and Save writes it again.
    Zeile{"DeleteNoAfterOpenAndNew",       {Gelesen(A), Neu()}, Loeschen(Antwort::Nein),    A,       A,      u""_s, u"Velmora  - a.txt"_s,       A,     keine, u"/texte/Neu.txt"_s},
    Zeile{"DeleteYesAfterOpenAndNew",      {Gelesen(A), Neu()}, Loeschen(Antwort::Geloescht), A,     A,      u""_s, Velmora,                    A,     keine, u"/texte/Neu.txt"_s},
    Zeile{"DeleteNoKeepsOwnFileWhenSame",  {Gelesen(A)}, Loeschen(Antwort::Nein),           A,       A,      A,   u"Velmora  - a.txt"_s,         A,     A,     A},
    // New with no file ever confirmed: the question names no file, and the path empties.
    Zeile{"DeleteAfterNewWithoutDialog",   {Neu()},    Loeschen(Antwort::Fehlgeschlagen),   u""_s,   u""_s,  u""_s, u"Velmora  - "_s,           u""_s, keine, u"Neu.txt"_s},
    Zeile{"DeleteAgainStopsAtFirstStep",   {Neu(), Loeschen(Antwort::Nein)}, Loeschen(Antwort::Geloescht),
                                                                                                u""_s,   u""_s,  u""_s, u"Velmora  - "_s,           keine, keine, u"Neu.txt"_s},
    Zeile{"DeleteYesTwiceAsksAgain",       {Gelesen(A), Loeschen(Antwort::Geloescht)}, Loeschen(Antwort::Fehlgeschlagen),
                                                                                                A,       A,      u""_s, u"Velmora  - a.txt"_s,       A,     keine, u"/texte/Neu.txt"_s}
), test::Zeilenname());
// clang-format on

} // namespace
} // namespace velmora
