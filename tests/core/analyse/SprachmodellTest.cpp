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
        for (int b = 0; b < Klassen; ++b) {
            double dreier = 0;
            double zufallsdreier = 0;
            for (int c = 0; c < Klassen; ++c) {
                dreier += std::exp(m.Dreier(a, b, c));
                zufallsdreier += std::exp(m.Zufallsdreier(a, b, c));
            }
            EXPECT_NEAR(dreier, 1.0, 1e-9) << "row " << a << " " << b;
            EXPECT_NEAR(zufallsdreier, 1.0, 1e-9) << "row " << a << " " << b;
        }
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
            for (int c = 0; c < Klassen; ++c) {
                EXPECT_DOUBLE_EQ(m.Zufallsdreier(a, c, b), m.Zufallsdreier(a, c, 0));
                EXPECT_DOUBLE_EQ(m.Zufallsdreier(a, b, c), m.Zufallsdreier(a, 0, c));
                EXPECT_DOUBLE_EQ(m.Zufallsdreier(b, a, c), m.Zufallsdreier(0, a, c));
            }
        }
    }
    // Blanks in a row are as likely as in prose, where no letter is near.
    EXPECT_NEAR(m.Zufallsdreier(Leerraum, Leerraum, Leerraum),
                m.Dreier(Leerraum, Leerraum, Leerraum), 0.05);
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

// A text no key made readable: every letter alike, and a run of blanks or punctuation as likely
// as in prose, or the key search would take a table's padding for evidence of a key.
TEST_P(LanguageModel, RandomRunsOfFourKnowOnlyLettersFromTheRest)
{
    const Vierermodell& m = Vierermodell::Fuer(GetParam());
    constexpr int Rest = Buchstaben;
    for (int a = 0; a < Symbole; ++a) {
        for (int b = 0; b < Symbole; ++b) {
            for (int c = 0; c < Symbole; ++c) {
                double summe = std::exp(m.Zufall(a, b, c, Rest));
                for (int d = 0; d < Buchstaben; ++d) {
                    ASSERT_EQ(m.Zufall(a, b, c, d), m.Zufall(a, b, c, 0));
                    summe += std::exp(m.Zufall(a, b, c, d));
                }
                ASSERT_NEAR(summe, 1.0, 1e-5) << a << " " << b << " " << c;
                const int x = a < Buchstaben ? 7 : Rest;
                const int y = b < Buchstaben ? 11 : Rest;
                const int z = c < Buchstaben ? 19 : Rest;
                ASSERT_EQ(m.Zufall(a, b, c, Rest), m.Zufall(x, y, z, Rest));
            }
        }
    }
    // After three symbols that are no letters, prose has no letters the key could change.
    EXPECT_NEAR(m.Zufall(Rest, Rest, Rest, Rest), m.Wert(Rest, Rest, Rest, Rest), 0.05);
    double buchstabe = 0;
    for (int d = 0; d < Buchstaben; ++d) {
        buchstabe += std::exp(m.Wert(Rest, Rest, Rest, d));
    }
    EXPECT_NEAR(std::exp(m.Zufall(Rest, Rest, Rest, 0)) * Buchstaben, buchstabe, 0.02);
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
