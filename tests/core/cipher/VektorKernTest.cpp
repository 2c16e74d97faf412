// Every vector kernel this processor can run, held against the scalar table walks.
#include "core/cipher/VektorKern.h"
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace velmora;

namespace {

constexpr std::size_t MaxLaenge = 300;
// Every start of a vector relative to a 64-byte line, the widest vector on x86.
constexpr std::size_t Ausrichtungen = 64;
// Bytes before and after the text that no kernel may touch.
constexpr std::size_t Rand = 64;

constexpr Richtung Richtungen[] = {Richtung::Verschluesseln, Richtung::Entschluesseln};

const char* Name(Richtung r)
{
    return r == Richtung::Verschluesseln ? "encrypt" : "decrypt";
}

// Every byte value once in random order, then random bytes.
std::string Quelle(std::mt19937& zufall, std::size_t laenge)
{
    std::string text(256, '\0');
    std::iota(text.begin(), text.end(), '\0');
    std::shuffle(text.begin(), text.end(), zufall);
    std::uniform_int_distribution<int> byte(0, 255);
    while (text.size() < laenge) {
        text += static_cast<char>(byte(zufall));
    }
    return text;
}

// A key word of periode - 1 letters whose shifts include 0 and 25.
std::string Wort(std::size_t periode, std::mt19937& zufall)
{
    std::string wort;
    std::uniform_int_distribution<int> buchstabe('A', 'Z');
    for (std::size_t i = 0; i + 1 < periode; ++i) {
        wort += i == 0 ? 'K' : i == 1 ? 'J' : static_cast<char>(buchstabe(zufall));
    }
    return wort;
}

testing::AssertionResult Gleich(const std::string& vektor, const std::string& skalar)
{
    if (vektor == skalar) {
        return testing::AssertionSuccess();
    }
    const auto [a, b] = std::mismatch(vektor.begin(), vektor.end(), skalar.begin());
    const auto stelle = static_cast<std::size_t>(a - vektor.begin());
    return testing::AssertionFailure()
           << "first difference at byte " << stelle << " of the buffer: vector "
           << static_cast<int>(static_cast<unsigned char>(*a)) << ", scalar "
           << static_cast<int>(static_cast<unsigned char>(*b));
}

// Every length to MaxLaenge at every alignment, each time with other bytes from quelle and
// with guard bytes around the text. wandle(vektor, skalar, laenge, ausrichtung) ciphers
// both copies and returns what the case was; stops at the first difference.
template <class Wandle> testing::AssertionResult JedeLage(const std::string& quelle, Wandle wandle)
{
    std::string vektor(Rand + Ausrichtungen + MaxLaenge + Rand, '\0');
    std::string skalar = vektor;
    for (std::size_t laenge = 0; laenge <= MaxLaenge; ++laenge) {
        for (std::size_t ausrichtung = 0; ausrichtung < Ausrichtungen; ++ausrichtung) {
            vektor.assign(quelle, (laenge * 7 + ausrichtung * 13) % 2048, skalar.size());
            skalar = vektor;
            const std::string fall =
                wandle(vektor.data() + Rand + ausrichtung, skalar.data() + Rand + ausrichtung,
                       laenge, ausrichtung);
            if (auto gleich = Gleich(vektor, skalar); !gleich) {
                return gleich << "; " << fall << ", length " << laenge << ", alignment "
                              << ausrichtung;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Runs the test with the kernel of one instruction set and gives the choice back after it.
template <class Parameter> class MitBefehlssatz : public testing::TestWithParam<Parameter>
{
protected:
    virtual std::int64_t Ziel() const = 0;

    void SetUp() override
    {
        hwy::SetSupportedTargetsForTest(Ziel());
        // A dispatch that stayed with another kernel would compare that one instead.
        ASSERT_STREQ(vektor::Befehlssatz(), hwy::TargetName(Ziel()));
    }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

class VectorKernel : public MitBefehlssatz<std::int64_t>
{
protected:
    std::int64_t Ziel() const override { return GetParam(); }
};

TEST_P(VectorKernel, SecureMatchesScalarForEveryPeriodLengthAndAlignment)
{
    std::mt19937 zufall(16);
    const std::string quelle = Quelle(zufall, 4096);
    for (const auto richtung : Richtungen) {
        // One pair of walks per period. The two of a pair take the same lengths, so their key
        // indexes stay together, and each case starts where the one before it ended.
        std::vector<std::pair<SichererLauf, SichererLauf>> laeufe;
        for (std::size_t periode = 1; periode <= MaxSchluesselwort + 1; ++periode) {
            Schluessel schluessel;
            BildeSchluessel(schluessel, Wort(periode, zufall), 'K');
            laeufe.emplace_back(SichererLauf(schluessel, richtung),
                                SichererLauf(schluessel, richtung));
        }
        // Every length meets every period, and so does every alignment.
        ASSERT_TRUE(JedeLage(
            quelle, [&](char* vektor, char* skalar, std::size_t laenge, std::size_t ausrichtung) {
                const std::size_t periode = 1 + (laenge + ausrichtung) % laeufe.size();
                auto& [vorn, referenz] = laeufe[periode - 1];
                vorn.Wandle(vektor, laenge);
                referenz.WandleSkalar(skalar, laenge);
                return "period " + std::to_string(periode) + ", " + Name(richtung);
            }));
    }
}

TEST_P(VectorKernel, SimpleMatchesScalarForEveryLengthAndAlignment)
{
    std::mt19937 zufall(17);
    const std::string quelle = Quelle(zufall, 4096);
    for (const auto richtung : Richtungen) {
        ASSERT_TRUE(
            JedeLage(quelle, [&](char* vektor, char* skalar, std::size_t laenge, std::size_t) {
                WandleEinfach(vektor, laenge, richtung);
                WandleEinfachSkalar(skalar, laenge, richtung);
                return std::string(Name(richtung));
            }));
    }
}

TEST_P(VectorKernel, EveryByteValueUnderEveryShift)
{
    // Each value eleven times in a row meets every slot of every period; with the key letters
    // A to Z the slots of "ZYXWVUTSRQ" take each of the 26 shifts.
    std::string klar;
    for (int c = 0; c < 256; ++c) {
        klar.append(MaxSchluesselwort + 1, static_cast<char>(c));
    }
    for (char buchstabe = 'A'; buchstabe <= 'Z'; ++buchstabe) {
        Schluessel schluessel;
        BildeSchluessel(schluessel, "ZYXWVUTSRQ", buchstabe);
        for (const auto richtung : Richtungen) {
            std::string vektor = klar;
            std::string skalar = klar;
            SichererLauf(schluessel, richtung).Wandle(vektor);
            SichererLauf(schluessel, richtung).WandleSkalar(skalar.data(), skalar.size());
            ASSERT_TRUE(Gleich(vektor, skalar))
                << "key letter " << buchstabe << ", " << Name(richtung);
        }
    }
    for (const auto richtung : Richtungen) {
        std::string vektor = klar;
        std::string skalar = klar;
        WandleEinfach(vektor.data(), vektor.size(), richtung);
        WandleEinfachSkalar(skalar.data(), skalar.size(), richtung);
        ASSERT_TRUE(Gleich(vektor, skalar)) << "simple, " << Name(richtung);
    }
}

// A long text in random pieces through the vector walk against the whole text in one
// scalar walk: the key index must carry across every border.
struct StueckFall
{
    const char* name;
    std::vector<std::int16_t> slots; // empty: from the key word
    std::string wort;
};

void PrintTo(const StueckFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class VectorKernelPieces : public MitBefehlssatz<std::tuple<std::int64_t, StueckFall>>
{
protected:
    std::int64_t Ziel() const override { return std::get<0>(GetParam()); }
};

TEST_P(VectorKernelPieces, RandomPiecesEqualOneScalarWalk)
{
    const auto& fall = std::get<1>(GetParam());
    Schluessel schluessel;
    BildeSchluessel(schluessel, fall.wort, 'M');
    if (!fall.slots.empty()) {
        schluessel.Verschiebung = fall.slots;
    }
    std::mt19937 zufall(18);
    const std::string klar = Quelle(zufall, 20000);
    std::uniform_int_distribution<std::size_t> klein(0, MaxLaenge);
    std::uniform_int_distribution<std::size_t> gross(0, 5000);
    for (const auto richtung : Richtungen) {
        std::string skalar = klar;
        SichererLauf(schluessel, richtung).WandleSkalar(skalar.data(), skalar.size());

        std::string vektor = klar;
        SichererLauf lauf(schluessel, richtung);
        std::vector<std::size_t> stuecke;
        for (std::size_t pos = 0; pos < vektor.size();) {
            const std::size_t n =
                std::min(zufall() % 8 == 0 ? gross(zufall) : klein(zufall), vektor.size() - pos);
            lauf.Wandle(vektor.data() + pos, n);
            stuecke.push_back(n);
            pos += n;
        }
        ASSERT_TRUE(Gleich(vektor, skalar))
            << Name(richtung) << " in " << stuecke.size() << " pieces";
    }
}

std::string TargetName(const testing::TestParamInfo<std::int64_t>& info)
{
    return hwy::TargetName(info.param);
}

// clang-format off
const StueckFall StueckFaelle[] = {
    {"period_1",          {}, ""},
    {"period_2",          {}, "B"},
    {"period_3",          {}, "QZ"},
    {"period_5",          {}, "VELM"},
    {"period_8",          {}, "VELMORA"},
    {"period_11",         {}, "ZYXWVUTSRQ"},
    {"overlong_word",     {}, "ABCDEFGHIJKLMNOP"},
    // Key characters the key field never lets through give shifts outside 0 to 25.
    {"untyped_key_chars", {}, "a~[0\x01\xFF"},
    // No key word gives thirteen slots; the walk must still honour them.
    {"hand_made_13",      {30, -5, 26, 0, 1, 25, -27, 52, 3, 7, 11, 13, 0}, ""},
};
// clang-format on

} // namespace

INSTANTIATE_TEST_SUITE_P(Cipher, VectorKernel,
                         testing::ValuesIn(hwy::SupportedAndGeneratedTargets()), TargetName);

INSTANTIATE_TEST_SUITE_P(Cipher, VectorKernelPieces,
                         testing::Combine(testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                                          testing::ValuesIn(StueckFaelle)),
                         [](const auto& info) {
                             return std::string(hwy::TargetName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });
