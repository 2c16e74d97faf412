#include "core/analyse/Sprachmodell.h"
#include "Probetext.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora::analyse;

namespace {

class LanguageModel : public testing::TestWithParam<Sprache>
{
};

// Each row must be a distribution, or the evidence of one language, period or of the
// random-text model would be inflated against the others.
TEST_P(LanguageModel, EveryRowIsADistribution)
{
    const Sprachmodell& m = Sprachmodell::Fuer(GetParam());
    double einzeln = 0;
    for (int b = 0; b < Buchstaben; ++b) {
        einzeln += std::exp(m.Einzeln(b));
    }
    EXPECT_NEAR(einzeln, 1.0, 1e-9);
    for (int a = 0; a < Klassen; ++a) {
        double paar = 0;
        double zufall = 0;
        for (int b = 0; b < Klassen; ++b) {
            paar += std::exp(m.Paar(a, b));
            zufall += std::exp(m.Zufallspaar(a, b));
        }
        EXPECT_NEAR(paar, 1.0, 1e-9) << "row " << a;
        EXPECT_NEAR(zufall, 1.0, 1e-9) << "row " << a;
    }
}

// The random-text model draws letters uniformly: no letter may tell it anything.
TEST_P(LanguageModel, RandomTextModelIgnoresWhichLetter)
{
    const Sprachmodell& m = Sprachmodell::Fuer(GetParam());
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 1; b < Buchstaben; ++b) {
            EXPECT_DOUBLE_EQ(m.Zufallspaar(a, b), m.Zufallspaar(a, 0));
            EXPECT_DOUBLE_EQ(m.Zufallspaar(b, a), m.Zufallspaar(0, a));
        }
    }
}

// The runs of four are a distribution in every context, whatever the quantised counts.
TEST_P(LanguageModel, EveryRunOfFourRowIsADistribution)
{
    const Vierermodell& m = Vierermodell::Fuer(GetParam());
    for (int a = 0; a < Symbole; ++a) {
        for (int b = 0; b < Symbole; ++b) {
            for (int c = 0; c < Symbole; ++c) {
                double summe = 0;
                for (int d = 0; d < Symbole; ++d) {
                    summe += std::exp(m.Wert(a, b, c, d));
                }
                ASSERT_NEAR(summe, 1.0, 1e-4) << a << " " << b << " " << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Analyse, LanguageModel,
                         testing::Values(Sprache::Deutsch, Sprache::Englisch),
                         velmora::test::Zeilenname());

struct Lauf
{
    Sprache sprache;
    const char* vorne; // three symbols, blank for anything but a letter
    char danach;
    double anteil; // its share after vorne in the counted texts
};

int Zeichen(char c)
{
    return c == ' ' ? Buchstaben : c - 'a';
}

// Frequent runs come back with the share they had in the texts the table was counted from: a
// table read at the wrong places or with its counts unpacked wrongly does not.
TEST(RunsOfFour, FrequentRunsKeepTheirCountedShare)
{
    for (const Lauf& l :
         {Lauf{Sprache::Deutsch, " de", 'r', 0.496}, Lauf{Sprache::Deutsch, "ich", ' ', 0.440},
          Lauf{Sprache::Deutsch, " sc", 'h', 0.996}, Lauf{Sprache::Englisch, " th", 'e', 0.712},
          Lauf{Sprache::Englisch, "ing", ' ', 0.899}, Lauf{Sprache::Englisch, "tio", 'n', 0.985}}) {
        const double p = std::exp(Vierermodell::Fuer(l.sprache).Wert(
            Zeichen(l.vorne[0]), Zeichen(l.vorne[1]), Zeichen(l.vorne[2]), Zeichen(l.danach)));
        EXPECT_NEAR(p, l.anteil, 0.03) << '"' << l.vorne << '"' << " then " << l.danach;
    }
}

} // namespace
