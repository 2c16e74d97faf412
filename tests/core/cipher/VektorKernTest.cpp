// Every vector kernel this processor can run, held against the scalar table walks.
#include "core/cipher/VektorKern.h"
#include "Zeilenname.h"
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"
#include "core/cipher/Ziffern.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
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
    const auto [a, b] = std::mismatch(vektor.begin(), vektor.end(), skalar.begin(), skalar.end());
    const auto stelle = static_cast<std::size_t>(a - vektor.begin());
    const auto Byte = [](const std::string& s, std::string::const_iterator i) {
        return i == s.end() ? std::string("end") : std::to_string(static_cast<unsigned char>(*i));
    };
    return testing::AssertionFailure()
           << "first difference at byte " << stelle << " of the buffer: vector " << Byte(vektor, a)
           << ", scalar " << Byte(skalar, b);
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

// One of Highway's instruction sets that this processor runs and the build has a kernel for.
struct Zielsatz
{
    std::int64_t ziel;
};

std::string NameDerZeile(Zielsatz satz)
{
    return hwy::TargetName(satz.ziel);
}

void PrintTo(Zielsatz satz, std::ostream* os)
{
    *os << NameDerZeile(satz);
}

std::vector<Zielsatz> AlleZielsaetze()
{
    std::vector<Zielsatz> saetze;
    for (const std::int64_t ziel : hwy::SupportedAndGeneratedTargets()) {
        saetze.push_back({ziel});
    }
    return saetze;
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

class VectorKernel : public MitBefehlssatz<Zielsatz>
{
protected:
    std::int64_t Ziel() const override { return GetParam().ziel; }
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

// Text of every kind the UTF-8 runner meets, in runs: long ASCII stretches that fill whole
// vectors, Latin-1 letters and digit-table characters (whose stand-ins the cipher turns into
// ASCII and back), characters of two, three and four bytes beyond, and bytes that are not
// UTF-8, among them lead bytes without their continuation.
std::string Utf8Gemisch(std::mt19937& zufall, std::size_t laenge)
{
    // clang-format off
    static const std::vector<std::string> fremd = {
        "\xC4\x80", "\xD0\x96", "\xDF\xBF",                        // two bytes, beyond Latin-1
        "\xE2\x82\xAC", "\xE2\x80\x9E", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEF\xBB\xBF",
        "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
        "\x80", "\xBF", "\xC2", "\xC3", "\xC3\xC3", "\xC0\xAF", "\xC1\xBF",   // not UTF-8
        "\xE2\x82", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x9F\x98", "\xF4\x90\x80\x80",
        "\xF5", "\xFF",
    };
    // clang-format on
    static const std::string ascii = "abcxyzABCXYZ 0123456789.,\r\n\t\x7F";
    std::uniform_int_distribution<int> art(0, 9);
    std::uniform_int_distribution<std::size_t> lauf(0, 200);
    std::string text;
    while (text.size() < laenge) {
        const int a = art(zufall);
        if (a < 3) {
            for (std::size_t n = lauf(zufall); n > 0; --n) {
                text += ascii[zufall() % ascii.size()];
            }
        } else if (a < 7) {
            // Latin-1 letters, ASCII and the digit table mixed closely.
            for (std::size_t n = lauf(zufall) / 4; n > 0; --n) {
                const auto c = static_cast<unsigned char>(
                    zufall() % 3 == 0 ? ZiffernTabelle[zufall() % 10] : zufall() % 256);
                text += c < 0x80 ? std::string(1, static_cast<char>(c))
                                 : std::string{static_cast<char>(0xC0 | (c >> 6)),
                                               static_cast<char>(0x80 | (c & 0x3F))};
            }
        } else {
            for (std::size_t n = 1 + zufall() % 4; n > 0; --n) {
                text += fremd[zufall() % fremd.size()];
            }
        }
    }
    text.resize(laenge);
    return text;
}

// The UTF-8 runner in random pieces, cut inside characters too, against the character walk
// over the whole text: the same stand-ins reach the byte cipher in the same order, and the
// same bytes come out.
TEST_P(VectorKernel, Utf8RunnerMatchesTheCharacterWalk)
{
    std::mt19937 zufall(19);
    Schluessel schluessel;
    BildeSchluessel(schluessel, "VELMORA", 'K');
    std::uniform_int_distribution<std::size_t> klein(0, 7);
    std::uniform_int_distribution<std::size_t> gross(0, 20000);
    for (int runde = 0; runde < 60; ++runde) {
        // Some texts longer than the runner ciphers at a time.
        const std::string text = Utf8Gemisch(zufall, runde % 10 == 0 ? 30000 : zufall() % 700);
        const auto richtung = Richtungen[runde % 2];
        const bool einfach = runde % 3 == 0;
        const auto Wandler = [&](std::string& gesehen) {
            return [&gesehen, richtung, einfach,
                    lauf = SichererLauf(schluessel, richtung)](char* p, std::size_t n) mutable {
                gesehen.append(p, n);
                if (einfach) {
                    WandleEinfach(p, n, richtung);
                } else {
                    lauf.Wandle(p, n);
                }
            };
        };
        std::string referenzGesehen;
        Utf8Lauf referenz(Wandler(referenzGesehen));
        std::string erwartet;
        referenz.WandleZeichenweise(text, erwartet);
        referenz.Beende(erwartet);

        std::string gesehen;
        Utf8Lauf lauf(Wandler(gesehen));
        std::string ergebnis;
        std::vector<std::size_t> stuecke;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t n =
                std::min(zufall() % 4 == 0 ? gross(zufall) : klein(zufall), text.size() - pos);
            lauf.Wandle(std::string_view(text).substr(pos, n), ergebnis);
            stuecke.push_back(n);
            pos += n;
        }
        lauf.Beende(ergebnis);
        const auto fall = testing::Message() << "round " << runde << ", " << text.size()
                                             << " bytes in " << stuecke.size() << " pieces, "
                                             << (einfach ? "simple " : "secure ") << Name(richtung);
        ASSERT_TRUE(Gleich(gesehen, referenzGesehen)) << "stand-ins; " << fall;
        ASSERT_TRUE(Gleich(ergebnis, erwartet)) << fall;
    }
}

// What the character walk makes of text, with the secure cipher or the simple one.
std::string NachZeichen(std::string_view text, const Schluessel& schluessel, Richtung richtung,
                        bool einfach)
{
    SichererLauf lauf(schluessel, richtung);
    Utf8Lauf referenz([&](char* p, std::size_t n) {
        if (einfach) {
            WandleEinfach(p, n, richtung);
        } else {
            lauf.Wandle(p, n);
        }
    });
    std::string aus;
    referenz.WandleZeichenweise(text, aus);
    referenz.Beende(aus);
    return aus;
}

// The runners that go straight through the text where they can, against the character walk:
// every kind of character at every lane of a vector and across its end, then random mixed
// texts in random pieces.
TEST_P(VectorKernel, StraightWayMatchesTheCharacterWalk)
{
    // clang-format off
    const std::vector<std::pair<const char*, std::string>> arten = {
        {"digit", "7"}, {"table character", "\xC2\xA4"}, {"table character after C3", "\xC3\x90"},
        {"last table character", "\xC3\xBE"}, {"umlaut", "\xC3\xA4"}, {"no-break space", "\xC2\xA0"},
        {"two bytes", "\xC4\x80"}, {"last of two bytes", "\xDF\xBF"},
        {"quotation mark", "\xE2\x80\x9E"}, {"least after E0", "\xE0\xA0\x80"},
        {"last before surrogates", "\xED\x9F\xBF"}, {"U+FFFF", "\xEF\xBF\xBF"},
        {"least of four bytes", "\xF0\x90\x80\x80"}, {"U+10FFFF", "\xF4\x8F\xBF\xBF"},
        {"overlong three", "\xE0\x9F\xBF"}, {"surrogate", "\xED\xA0\x80"},
        {"overlong four", "\xF0\x8F\xBF\xBF"}, {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"overlong two", "\xC0\xAF"}, {"C1", "\xC1\xBF"}, {"stray continuation", "\x80"},
        {"lead without continuation", "\xC3"}, {"three cut to two", "\xE2\x80"},
        {"F5", "\xF5"}, {"FF", "\xFF"},
    };
    // clang-format on
    const std::string fuell = "Zwoelf Boxkaempfer jagen Viktor quer ueber den grossen Sylter "
                              "Deich, Franz jagt im komplett verwahrlosten Taxi quer durch "
                              "Bayern. Falsches Ueben von Xylophonmusik quaelt jeden groesseren "
                              "Zwerg. ";
    std::mt19937 zufall(20);
    for (const auto& [name, art] : arten) {
        for (std::size_t vor = 0; vor <= 140; ++vor) {
            const std::size_t periode = 1 + vor % (MaxSchluesselwort + 1);
            Schluessel schluessel;
            BildeSchluessel(schluessel, Wort(periode, zufall), 'K');
            // The character alone, and twice with ASCII between, so that a vector holds it
            // at both ends.
            const std::string text = fuell.substr(0, vor) + art + fuell + art + fuell.substr(vor);
            for (const auto richtung : Richtungen) {
                SichererLauf lauf(schluessel, richtung);
                ASSERT_TRUE(Gleich(WandleUtf8Text(text, Utf8Lauf::Sicher(lauf)),
                                   NachZeichen(text, schluessel, richtung, false)))
                    << name << " after " << vor << " bytes, period " << periode << ", "
                    << Name(richtung);
                ASSERT_TRUE(Gleich(WandleUtf8Text(text, Utf8Lauf::Einfach(richtung)),
                                   NachZeichen(text, schluessel, richtung, true)))
                    << name << " after " << vor << " bytes, simple " << Name(richtung);
            }
        }
    }

    std::uniform_int_distribution<std::size_t> klein(0, 7);
    std::uniform_int_distribution<std::size_t> gross(0, 20000);
    Schluessel schluessel;
    BildeSchluessel(schluessel, "VELMORA", 'K');
    for (int runde = 0; runde < 60; ++runde) {
        const std::string text = Utf8Gemisch(zufall, runde % 10 == 0 ? 30000 : zufall() % 3000);
        const auto richtung = Richtungen[runde % 2];
        const bool einfach = runde % 3 == 0;
        SichererLauf sicher(schluessel, richtung);
        Utf8Lauf lauf = einfach ? Utf8Lauf::Einfach(richtung) : Utf8Lauf::Sicher(sicher);
        std::string ergebnis;
        std::size_t stuecke = 0;
        for (std::size_t pos = 0; pos < text.size(); ++stuecke) {
            const std::size_t n =
                std::min(zufall() % 4 == 0 ? klein(zufall) : gross(zufall), text.size() - pos);
            lauf.Wandle(std::string_view(text).substr(pos, n), ergebnis);
            pos += n;
        }
        lauf.Beende(ergebnis);
        ASSERT_TRUE(Gleich(ergebnis, NachZeichen(text, schluessel, richtung, einfach)))
            << "round " << runde << ", " << text.size() << " bytes in " << stuecke << " pieces, "
            << (einfach ? "simple " : "secure ") << Name(richtung);
    }
}

// Without this, the test above would pass on a kernel that never takes anything.
TEST_P(VectorKernel, StraightWayTakesWholeVectorsWhereItCan)
{
    Schluessel schluessel;
    BildeSchluessel(schluessel, "VELMORA", 'K');
    const std::string text =
        std::string(500, 'a') + "\xC3\xA4\xE2\x80\x9E" + std::string(500, 'a') + "0";
    std::string aus(2 * text.size(), '\0');
    const auto weit =
        SichererLauf(schluessel, Richtung::Verschluesseln)
            .WandleUtf8Direkt(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                              reinterpret_cast<unsigned char*>(aus.data()));
    if ((GetParam().ziel & (HWY_AVX3_DL | HWY_AVX3 | HWY_AVX2)) != 0) {
        // All but the last vector, which the caller finishes one character at a time; the two
        // characters of five bytes count as two.
        EXPECT_GT(weit.Gelesen, text.size() - 65);
        EXPECT_EQ(weit.Zeichen, weit.Gelesen - 3);
    } else {
        EXPECT_EQ(weit.Gelesen, 0U);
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

class VectorKernelPieces : public MitBefehlssatz<std::tuple<Zielsatz, StueckFall>>
{
protected:
    std::int64_t Ziel() const override { return std::get<0>(GetParam()).ziel; }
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

INSTANTIATE_TEST_SUITE_P(Cipher, VectorKernel, testing::ValuesIn(AlleZielsaetze()),
                         test::Zeilenname());

INSTANTIATE_TEST_SUITE_P(Cipher, VectorKernelPieces,
                         testing::Combine(testing::ValuesIn(AlleZielsaetze()),
                                          testing::ValuesIn(StueckFaelle)),
                         test::Zeilenname());
