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

INSTANTIATE_TEST_SUITE_P(Analyse, LanguageModel,
                         testing::Values(Sprache::Deutsch, Sprache::Englisch),
                         velmora::test::Zeilenname());

} // namespace
