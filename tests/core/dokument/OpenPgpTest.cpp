/*
 * Checks OpenPgp reading and writing against gpg itself. Each test works in a GnuPG home of its
 * own, and the fixture's scripted Passphrasenquelle logs every Passphrasenfrage it answers. Files
 * made by gpg are opened through Oeffne (EntschluesseleOpenPgp), and files saved through Sichere
 * (VerschluesseleOpenPgp) are opened again by gpg, so both directions meet the reference tool. The
 * reported OpenPgpArt must round-trip, and a held passphrase must make later saves ask nothing.
 * Retries, the byte limit and decompression bombs are covered, as are signatures, unusable
 * recipients, IstOpenPgp's detection and each failure kind with its message.
 */
#include "core/dokument/OpenPgp.h"

#include "core/dokument/DateiFehler.h"

#include "AlleBytes.h"
#include "GnuPGHeim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using test::Sh;

// A text with every byte value, line breaks of both kinds and no line break at its end.
std::string Klartext()
{
    // Comparisons against this are byte for byte, so any change to line ends or to bytes above
    // 0x7F would show.
    return "Liebes Tagebuch,\r\nheute \xE4\xF6\xFC\xDF.\n" + test::AlleBytes() + "Ende";
}

constexpr const char* Passphrase = "Korrekt-Pferd-42";
constexpr const char* DateiName = "tagebuch.gpg";

// The fourth field of OpenPgpArt is left at its default.
OpenPgpArt Art(bool gepanzert, bool mitPassphrase, std::vector<std::string> empfaenger = {})
{
    return {gepanzert, mitPassphrase, std::move(empfaenger), {}};
}

// gpg's own arguments for a passphrase given on its command line, never by a pinentry.
std::string MitPassphrase(const std::string& passphrase)
{
    // The trailing space lets the next gpg arguments be appended directly. The single quotes hold
    // only while the passphrase has no quote of its own.
    return "--pinentry-mode loopback --passphrase '" + passphrase + "' ";
}

// Each test in a GnuPG home of its own; passphrases come from a scripted source that records
// every question. The agent's own pinentry must never be asked.
class OpenPgpTest : public ::testing::Test
{
protected:
    // Failing here skips the test body.
    void SetUp() override { ASSERT_TRUE(m_Heim.Bereit()); }
    // m_Heim.Fragen counts questions put to the agent's pinentry (the VELMORA_PINENTRY program),
    // not the scripted source's log.
    void TearDown() override { EXPECT_EQ(m_Heim.Fragen(), 0) << "gpg-agent's pinentry was asked"; }

    // Every question is answered so from now on.
    void Antworte(std::optional<std::string> passphrase)
    {
        // Clearing the queue makes the standing answer apply at once.
        m_Standard = std::move(passphrase);
        m_Antworten.clear();
    }
    // The next questions are answered so, in turn; the standing answer after them.
    void AntworteNacheinander(std::vector<std::optional<std::string>> antworten)
    {
        // Replaces any earlier queue; the standing answer stays as set by Antworte.
        m_Antworten.assign(antworten.begin(), antworten.end());
    }
    Passphrasenquelle Quelle()
    {
        // The lambda captures this, so it is valid only while the fixture lives. Each question is
        // logged before it is answered: a queued answer first, else the standing one. An empty
        // answer returns nullopt, which the code under test treats as a cancel.
        return [this](const Passphrasenfrage& frage) -> std::optional<Geheimnis> {
            m_Fragen.push_back(frage);
            auto antwort = m_Standard;
            if (!m_Antworten.empty()) {
                antwort = m_Antworten.front();
                m_Antworten.pop_front();
            }
            if (!antwort) {
                return std::nullopt;
            }
            return Geheimnis(*antwort);
        };
    }
    int Fragen() const { return static_cast<int>(m_Fragen.size()); }

    // With the default limit GroessteDatei, a larger plaintext throws DateiFehler with Ueberlauf.
    OpenPgpKlartext Oeffne(std::string_view bytes, std::size_t grenze = GroessteDatei)
    {
        return EntschluesseleOpenPgp(bytes, DateiName, Quelle(), grenze);
    }
    // A null passphrase means none is held, so one is asked.
    std::string Sichere(std::string_view klartext, const OpenPgpArt& art,
                        const Geheimnis* passphrase, bool unterschreiben = false)
    {
        return VerschluesseleOpenPgp(klartext, art, passphrase, DateiName, Quelle(),
                                     unterschreiben);
    }

    std::filesystem::path Datei(const std::string& name) const { return m_Heim.Datei(name); }

    // On failure the gpg log is added to the failure and an empty string returned, so the test
    // runs on.
    std::string GpgOk(const std::string& argumente,
                      std::optional<std::string_view> eingabe = std::nullopt)
    {
        auto aus = m_Heim.Gpg(argumente, eingabe);
        EXPECT_TRUE(aus) << "gpg " << argumente << ":\n" << m_Heim.Protokoll();
        return aus.value_or("");
    }
    // What `gpg -d` makes of bytes with this passphrase; none where it fails.
    std::optional<std::string> GpgD(std::string_view bytes, const std::string& passphrase)
    {
        // Used to prove a passphrase opens a file, or with nullopt that it does not.
        return m_Heim.Gpg(MitPassphrase(passphrase) + "-d", bytes);
    }

    std::string ErzeugeSchluessel(const std::string& name)
    {
        auto fpr = m_Heim.ErzeugeSchluessel(name);
        // A fingerprint here is 40 hex digits.
        EXPECT_EQ(fpr.size(), 40u) << name;
        return fpr;
    }

    // Returns the kind of the OpenPgpFehler thrown. Any kind but Sonstiges must carry exactly its
    // standard message. If nothing is thrown, a failure is recorded and Sonstiges returned;
    // exceptions of other types pass through.
    static OpenPgpFehlerArt FehlerBeim(const std::function<void()>& aufruf)
    {
        try {
            aufruf();
        } catch (const OpenPgpFehler& f) {
            if (f.Art() != OpenPgpFehlerArt::Sonstiges) {
                EXPECT_EQ(f.what(), OpenPgpMeldung(f.Art()));
            }
            return f.Art();
        }
        ADD_FAILURE() << "no OpenPgpFehler";
        return OpenPgpFehlerArt::Sonstiges;
    }

    // The pinentry given to the home is the one whose questions TearDown counts.
    test::GnuPGHeim m_Heim{VELMORA_PINENTRY};
    std::vector<Passphrasenfrage> m_Fragen;
    // Queued answers, taken front first before the standing answer.
    std::deque<std::optional<std::string>> m_Antworten;
    std::optional<std::string> m_Standard;
};

TEST_F(OpenPgpTest, AFileMadeByGpgSymmetricOpensWithOneQuestionNamingTheFile)
{
    // -c makes a binary, passphrase-only message.
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    Antworte(Passphrase);

    const auto ergebnis = Oeffne(datei);

    EXPECT_EQ(ergebnis.bytes, Klartext());
    // Binary, passphrase only, no recipients.
    EXPECT_EQ(ergebnis.art, OpenPgpArt::MitPassphrase(false));
    EXPECT_FALSE(ergebnis.unterschrift);
    EXPECT_EQ(ergebnis.passphrase.Text(), Passphrase);
    ASSERT_EQ(Fragen(), 1);
    EXPECT_EQ(m_Fragen[0].Datei, DateiName);
    // Empty, since the passphrase is the message's and not a signing key's.
    EXPECT_EQ(m_Fragen[0].Schluessel, "");
    EXPECT_FALSE(m_Fragen[0].Neu);
    EXPECT_FALSE(m_Fragen[0].Wiederholt);
}

TEST_F(OpenPgpTest, AnArmouredFileForOurKeyOpensWithoutAPassphrase)
{
    const auto fpr = ErzeugeSchluessel("anna");
    // Encrypted to the home's own key; that key has no passphrase, so no question is needed.
    const auto datei = GpgOk("-e --armor -r " + fpr, Klartext());
    ASSERT_TRUE(datei.starts_with("-----BEGIN PGP MESSAGE-----"));

    const auto ergebnis = Oeffne(datei);

    EXPECT_EQ(ergebnis.bytes, Klartext());
    // The recipient is reported by the full fingerprint it was given as.
    EXPECT_EQ(ergebnis.art, Art(true, false, {fpr}));
    // Nothing was asked, so no passphrase is held.
    EXPECT_TRUE(ergebnis.passphrase.Leer());
    EXPECT_EQ(Fragen(), 0);
}

TEST_F(OpenPgpTest, WhatWeSaveOpensWithGpgByteForByteAndComesBackTheSameWay)
{
    const auto anna = ErzeugeSchluessel("anna");
    const auto bert = ErzeugeSchluessel("bert");
    // The same held passphrase goes with every case, key-only ones included, where it must be
    // ignored.
    const Geheimnis gehalten(Passphrase);
    Antworte(Passphrase);
    struct Fall
    {
        const char* name;
        OpenPgpArt art;
    };
    // clang-format off
    const Fall faelle[] = {
        {"passphrase, binary",          Art(false, true)},
        {"passphrase, armoured",        Art(true,  true)},
        {"one recipient, binary",       Art(false, false, {anna})},
        {"two recipients, armoured",    Art(true,  false, {anna, bert})},
        {"recipient and passphrase",    Art(false, true,  {anna})},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto datei = Sichere(Klartext(), fall.art, &gehalten);
        // The passphrase is held; a key needs none.
        EXPECT_EQ(Fragen(), 0);
        EXPECT_EQ(datei.starts_with("-----BEGIN PGP MESSAGE-----"), fall.art.gepanzert);
        // The plaintext's words must not show in the output, binary or armoured.
        EXPECT_EQ(datei.find("Tagebuch"), std::string::npos);
        EXPECT_TRUE(IstOpenPgp(datei));

        // For recipient-only cases gpg ignores the passphrase and opens with the home's secret
        // key.
        EXPECT_EQ(GpgD(datei, Passphrase), Klartext());
        // --list-packets is given a file path, so the bytes are written out first.
        test::SchreibeDatei(Datei("gespeichert"), datei);
        const auto pakete =
            GpgOk(MitPassphrase(Passphrase) + "--list-packets " + Datei("gespeichert").string());
        if (fall.art.mitPassphrase) {
            // Cipher 9 is AES-256.
            EXPECT_NE(pakete.find("symkey enc packet: version 4, cipher 9"), std::string::npos)
                << pakete;
        }
        // Reopening must report the same kind that was saved.
        const auto zurueck = Oeffne(datei);
        EXPECT_EQ(zurueck.art, fall.art);
        // Where our key opens it, its passphrase is not asked, and so not known.
        EXPECT_EQ(Fragen(), fall.art.empfaenger.empty() ? 1 : 0);
        EXPECT_EQ(zurueck.passphrase.Text(), fall.art.empfaenger.empty() ? Passphrase : "");
        // The log is cleared by hand because the standing answer is not set again per case.
        m_Fragen.clear();
    }
}

// Open, then save twice: one question in all, and every save opens with the passphrase the
// file had; no other passphrase opens any of them.
TEST_F(OpenPgpTest, ASavedFileKeepsItsPassphraseWithoutAskingAgain)
{
    // Armoured this time, so the kind to keep includes the armour.
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c --armor", Klartext());
    Antworte(Passphrase);
    auto offen = Oeffne(datei);
    ASSERT_EQ(Fragen(), 1);
    // Whatever is answered from now on must not be taken.
    Antworte("ganz-anders");

    // The passphrase that opening returned is handed back as the held one for each save.
    const auto erste = Sichere(offen.bytes + "1", offen.art, &offen.passphrase);
    const auto zweite = Sichere(offen.bytes + "2", offen.art, &offen.passphrase);

    EXPECT_EQ(Fragen(), 1);
    EXPECT_EQ(GpgD(erste, Passphrase), Klartext() + "1");
    EXPECT_EQ(GpgD(zweite, Passphrase), Klartext() + "2");
    // The different answer the source would now give is not in either file.
    EXPECT_EQ(GpgD(zweite, "ganz-anders"), std::nullopt);
    EXPECT_NE(erste, zweite);
}

// The window runs GnuPG on a worker thread: the question comes on that thread, and the
// answer it gives there opens the file.
TEST_F(OpenPgpTest, RunsOnAWorkerThreadAndAsksThere)
{
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    // The thread's result and id are read only after join, which orders the worker's writes before
    // the main thread's reads.
    std::thread::id gefragtAuf;
    std::optional<OpenPgpKlartext> ergebnis;
    std::thread arbeiter([&] {
        // With only three arguments the default size limit applies.
        ergebnis = EntschluesseleOpenPgp(datei, DateiName, [&](const Passphrasenfrage&) {
            gefragtAuf = std::this_thread::get_id();
            return std::optional<Geheimnis>(Geheimnis(Passphrase));
        });
    });
    const auto arbeiterId = arbeiter.get_id();
    arbeiter.join();
    EXPECT_EQ(gefragtAuf, arbeiterId);
    ASSERT_TRUE(ergebnis);
    EXPECT_EQ(ergebnis->bytes, Klartext());
}

// A text that has none yet gets a new passphrase, asked as one (entry and confirmation).
TEST_F(OpenPgpTest, WithoutAHeldPassphraseANewOneIsAsked)
{
    Antworte("neu-und-lang");
    // Null here means nothing is held, so the question is flagged Neu.
    const auto datei = Sichere(Klartext(), OpenPgpArt::MitPassphrase(true), nullptr);
    ASSERT_EQ(Fragen(), 1);
    EXPECT_TRUE(m_Fragen[0].Neu);
    EXPECT_EQ(m_Fragen[0].Datei, DateiName);
    EXPECT_EQ(m_Fragen[0].Schluessel, "");
    EXPECT_EQ(GpgD(datei, "neu-und-lang"), Klartext());

    // Cancelling the new-passphrase question aborts the save with Abgebrochen.
    Antworte(std::nullopt);
    EXPECT_EQ(FehlerBeim([&] { Sichere(Klartext(), OpenPgpArt::MitPassphrase(true), nullptr); }),
              OpenPgpFehlerArt::Abgebrochen);
}

// A user's gpg-agent keeps passphrases for minutes. It must not open a file we saved, nor
// one opened before, without asking: the passphrase would not come back with the text, and
// the next save could not keep it.
TEST_F(OpenPgpTest, TheAgentsCacheNeverAnswersForUs)
{
    // The agent is killed so that the next gpg starts one that reads both files. default-cache-ttl
    // 600 has it keep passphrases for ten minutes.
    test::SchreibeDatei(m_Heim.Pfad() / "gpg.conf", "s2k-count 65536\n");
    test::SchreibeDatei(m_Heim.Pfad() / "gpg-agent.conf",
                        "pinentry-program " VELMORA_PINENTRY "\ndefault-cache-ttl 600\n");
    Sh("gpgconf --kill gpg-agent");
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    Antworte(Passphrase);

    const auto erstes = Oeffne(datei);
    const auto zweites = Oeffne(datei);
    const auto gespeichert = Sichere(Klartext(), erstes.art, &erstes.passphrase);
    const auto drittes = Oeffne(gespeichert);

    // Each of the three opens asks even though the agent has the passphrase cached. The save asks
    // nothing, since the passphrase is held.
    EXPECT_EQ(Fragen(), 3);
    EXPECT_EQ(zweites.passphrase.Text(), Passphrase);
    EXPECT_EQ(drittes.passphrase.Text(), Passphrase);
}

TEST_F(OpenPgpTest, AWrongPassphraseIsAskedAgainThenRefused)
{
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    struct Fall
    {
        const char* name;
        std::vector<std::optional<std::string>> antworten;
        int fragen;
        std::optional<OpenPgpFehlerArt> fehler;
    };
    // clang-format off
    const Fall faelle[] = {
        {"right at the second try",  {"falsch", Passphrase},            2, std::nullopt},
        {"wrong three times",        {"falsch", "auch", "wieder"},      3, OpenPgpFehlerArt::FalschePassphrase},
        {"cancelled at the retry",   {"falsch", std::nullopt},          2, OpenPgpFehlerArt::Abgebrochen},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_Fragen.clear();
        // The standing answer is set so that any question beyond the queued ones would be answered
        // and show up in the count.
        Antworte("nie gefragt");
        // "wrong three times" queues three answers: a fourth try would raise the count to four and
        // fail.
        AntworteNacheinander(fall.antworten);
        if (fall.fehler) {
            EXPECT_EQ(FehlerBeim([&] { Oeffne(datei); }), *fall.fehler);
        } else {
            const auto ergebnis = Oeffne(datei);
            EXPECT_EQ(ergebnis.bytes, Klartext());
            EXPECT_EQ(ergebnis.passphrase.Text(), Passphrase);
        }
        ASSERT_EQ(Fragen(), fall.fragen);
        // Only the first question of an open is fresh; every retry is flagged Wiederholt.
        EXPECT_FALSE(m_Fragen[0].Wiederholt);
        for (int i = 1; i < fall.fragen; ++i) {
            EXPECT_TRUE(m_Fragen[static_cast<std::size_t>(i)].Wiederholt) << i;
        }
    }
}

// Whether the call throws DateiFehler(Ueberlauf).
bool LaeuftUeber(const std::function<void()>& aufruf)
{
    // Any other exception passes through; no exception gives false.
    try {
        aufruf();
    } catch (const DateiFehler& f) {
        return f.Nummer() == Fehlernummer::Ueberlauf;
    }
    return false;
}

TEST_F(OpenPgpTest, TheSizeLimitHoldsToTheByte)
{
    Antworte(Passphrase);
    // The limit is inclusive. A plaintext of exactly GroessteDatei bytes opens, and one byte more
    // overflows. Raising the limit by one admits it, and a limit of 5 admits 5 bytes.
    const std::string voll(GroessteDatei, 'a');
    const auto genau = GpgOk(MitPassphrase(Passphrase) + "-c", voll);
    const auto mehr = GpgOk(MitPassphrase(Passphrase) + "-c", voll + "b");

    EXPECT_EQ(Oeffne(genau).bytes, voll);
    EXPECT_TRUE(LaeuftUeber([&] { Oeffne(mehr); }));
    EXPECT_EQ(Oeffne(mehr, GroessteDatei + 1).bytes, voll + "b");
    const auto klein = Oeffne(GpgOk(MitPassphrase(Passphrase) + "-c", "12345"), 5);
    EXPECT_EQ(klein.bytes, "12345");
}

// Kilobytes the process's memory has held at most since the mark was last reset, and now.
struct Speicher
{
    // -1 stays where /proc does not list the line.
    long spitze = -1;
    long jetzt = -1;
};

Speicher LiesSpeicher()
{
    Speicher s;
    std::ifstream status("/proc/self/status");
    for (std::string zeile; std::getline(status, zeile);) {
        if (zeile.starts_with("VmHWM:")) {
            // substr(6) drops the label; stol skips the spaces and stops at " kB".
            s.spitze = std::stol(zeile.substr(6));
        } else if (zeile.starts_with("VmRSS:")) {
            s.jetzt = std::stol(zeile.substr(6));
        }
    }
    return s;
}

bool SetzeSpitzeZurueck()
{
    // On Linux, writing 5 to clear_refs resets the peak (VmHWM) to the current resident size. The
    // result tells whether the write went through.
    std::ofstream aus("/proc/self/clear_refs");
    aus << "5";
    aus.flush();
    return static_cast<bool>(aus);
}

// A small file that inflates to more than a gigabyte: the text inside is refused as too
// large as soon as it passes the limit, and the memory of the process stays small, whatever
// gpg goes on to do.
class OpenPgpBombe : public OpenPgpTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(OpenPgpBombe, IsRefusedAsTooLargeWithoutTheMemory)
{
    test::SchreibeDatei(Datei("passphrase"), Passphrase);
    const auto bombe = Datei("bombe.gpg");
    // 1200 MiB of zeros go into gpg with the passphrase read from a file on descriptor 3. They are
    // compressed by the algorithm under test into a small file.
    ASSERT_EQ(Sh(std::string("head -c 1200M /dev/zero | gpg --batch --quiet --pinentry-mode "
                             "loopback --passphrase-fd 3 -c --compress-algo ") +
                 GetParam() + " -o " + bombe.string() + " 3<" + Datei("passphrase").string()),
              0);
    const auto datei = test::LiesDatei(bombe);
    Antworte(Passphrase);

    // Reset just before, so peaks from earlier tests do not count.
    ASSERT_TRUE(SetzeSpitzeZurueck());
    const auto vorher = LiesSpeicher();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(LaeuftUeber([&] { Oeffne(datei); }));
    const auto dauer = std::chrono::steady_clock::now() - start;
    const auto nachher = LiesSpeicher();

    // The question is still asked once: the refusal comes only once decryption is under way.
    EXPECT_EQ(Fragen(), 1);
    // Peak after minus resident size at the start. For example, a start of 20000 kB and a peak of
    // 70000 kB give 50000 kB, which is under the 65536 kB bound.
    const long zuwachs = nachher.spitze - vorher.jetzt;
    std::printf("%s bomb: %zu bytes, peak RSS %ld kB over %ld kB at the start, %lld ms\n",
                GetParam(), datei.size(), zuwachs, vorher.jetzt,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(dauer).count()));
    // 64 MiB, far below the 1200 MiB the file inflates to.
    EXPECT_LT(zuwachs, 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Kompression, OpenPgpBombe, ::testing::Values("zlib", "bzip2"));

// A signed message tells who signed it, and a save signs it again with the same key where
// the keyring holds its secret part; gpg itself finds the renewed signature good.
TEST_F(OpenPgpTest, ASignatureIsReportedAndRenewed)
{
    const auto anna = ErzeugeSchluessel("anna");
    Antworte(Passphrase);
    struct Fall
    {
        const char* name;
        std::string gpg;
        OpenPgpArt art;
        int fragen;
    };
    // clang-format off
    const Fall faelle[] = {
        {"for a key",        "-se -r " + anna,                         Art(false, false, {anna}), 0},
        {"with passphrase",  MitPassphrase(Passphrase) + "-cs --armor", Art(true, true),           1},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_Fragen.clear();
        auto art = fall.art;
        // A signed message's kind also names the signer's fingerprint.
        art.unterzeichner = anna;
        // -u picks the signing key; the passphrase case is symmetric, signed and armoured.
        const auto offen = Oeffne(GpgOk(fall.gpg + " -u " + anna, Klartext()));
        EXPECT_EQ(offen.art, art);
        ASSERT_TRUE(offen.unterschrift);
        EXPECT_TRUE(offen.unterschrift->Gueltig);
        EXPECT_EQ(offen.unterschrift->Wer, "anna <anna@example.org>");
        EXPECT_EQ(offen.unterschrift->Fingerabdruck, anna);
        // True because the home holds the signer's secret key.
        EXPECT_TRUE(KannUnterschreiben(offen.art));

        const auto neu = Sichere(offen.bytes, offen.art, &offen.passphrase, true);
        // An unprotected key signs without a question.
        EXPECT_EQ(Fragen(), fall.fragen);
        test::SchreibeDatei(Datei("neu"), neu);
        // gpg's status file records the signature check; GOODSIG means the signature verified.
        EXPECT_EQ(Sh("gpg --batch --quiet " + MitPassphrase(Passphrase) + "--status-file " +
                     Datei("status").string() + " -o /dev/null -d " + Datei("neu").string()),
                  0);
        EXPECT_NE(test::LiesDatei(Datei("status")).find("[GNUPG:] GOODSIG"), std::string::npos);
        const auto wieder = Oeffne(neu);
        EXPECT_EQ(wieder.art, art);
        ASSERT_TRUE(wieder.unterschrift);
        EXPECT_TRUE(wieder.unterschrift->Gueltig);

        // Saved unsigned, it is no longer signed.
        EXPECT_FALSE(Oeffne(Sichere(offen.bytes, offen.art, &offen.passphrase)).unterschrift);
    }
}

TEST_F(OpenPgpTest, ASignerWhoseKeyIsGoneOrNotOursCannotSignAgain)
{
    const auto anna = ErzeugeSchluessel("anna");
    const auto bert = ErzeugeSchluessel("bert");
    const auto carl = ErzeugeSchluessel("carl");
    // Both messages are encrypted to the first key, so they open, and each is signed by another
    // key.
    const auto vonBert = GpgOk("-se -r " + anna + " -u " + bert, "b");
    const auto vonCarl = GpgOk("-se -r " + anna + " -u " + carl, "c");
    // One signer is removed entirely, the other loses only its secret part.
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-secret-and-public-keys " + bert), 0);
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-secret-keys " + carl), 0);

    // The key is unknown: the signature cannot be checked, and says by which key ID.
    const auto b = Oeffne(vonBert);
    EXPECT_EQ(b.bytes, "b");
    ASSERT_TRUE(b.unterschrift);
    EXPECT_FALSE(b.unterschrift->Gueltig);
    // With the key unknown, Wer is the long key ID: the last 16 of the fingerprint's 40 hex
    // digits.
    EXPECT_EQ(b.unterschrift->Wer, bert.substr(24));
    EXPECT_FALSE(KannUnterschreiben(b.art));

    // Good, but only its public part is held.
    const auto c = Oeffne(vonCarl);
    ASSERT_TRUE(c.unterschrift);
    EXPECT_TRUE(c.unterschrift->Gueltig);
    EXPECT_EQ(c.unterschrift->Wer, "carl <carl@example.org>");
    // The signer is still recorded by full fingerprint, so a save could name it.
    EXPECT_EQ(c.art.unterzeichner, carl);
    EXPECT_FALSE(KannUnterschreiben(c.art));
    // Asking to sign anyway fails with KeinGeheimerSchluessel rather than saving unsigned.
    EXPECT_EQ(FehlerBeim([&] { Sichere("c", c.art, nullptr, true); }),
              OpenPgpFehlerArt::KeinGeheimerSchluessel);
    // A kind with no signer can never sign.
    EXPECT_FALSE(KannUnterschreiben(Art(false, true)));
}

// A signing key with a passphrase of its own: that one is asked, by the key's name.
TEST_F(OpenPgpTest, ASigningKeysPassphraseIsAskedByItsName)
{
    const auto anna = ErzeugeSchluessel("anna");
    // This signing key is protected by its own passphrase.
    ASSERT_EQ(Sh("gpg --batch --quiet " + MitPassphrase("dora-pw") +
                 "--quick-gen-key 'dora <dora@example.org>' future-default default never "
                 "2>/dev/null"),
              0);
    const auto offen = Oeffne(
        GpgOk(MitPassphrase("dora-pw") + "-se -r " + anna + " -u dora@example.org", Klartext()));
    // Opening needs no question: the recipient key has no passphrase, and checking a signature
    // needs none.
    EXPECT_EQ(Fragen(), 0);
    ASSERT_TRUE(offen.unterschrift);
    EXPECT_TRUE(KannUnterschreiben(offen.art));

    // Making the file gave the agent the key's passphrase, which it may keep as it keeps any
    // key's; a reload forgets it, so that the cancel below meets a real question.
    ASSERT_EQ(Sh("gpgconf --reload gpg-agent"), 0);
    Antworte(std::nullopt);
    // Cancelling the key's question aborts the save.
    EXPECT_EQ(FehlerBeim([&] { Sichere(offen.bytes, offen.art, nullptr, true); }),
              OpenPgpFehlerArt::Abgebrochen);
    m_Fragen.clear();

    // A wrong answer, then the right one.
    AntworteNacheinander({"falsch", "dora-pw"});
    const auto neu = Sichere(offen.bytes, offen.art, nullptr, true);
    ASSERT_EQ(Fragen(), 2);
    for (const auto& frage : m_Fragen) {
        EXPECT_EQ(frage.Schluessel, "dora <dora@example.org>");
        EXPECT_FALSE(frage.Neu);
        EXPECT_EQ(frage.Datei, DateiName);
    }
    EXPECT_FALSE(m_Fragen[0].Wiederholt);
    EXPECT_TRUE(m_Fragen[1].Wiederholt);
    const auto wieder = Oeffne(neu);
    ASSERT_TRUE(wieder.unterschrift);
    EXPECT_TRUE(wieder.unterschrift->Gueltig);
    EXPECT_EQ(wieder.unterschrift->Wer, "dora <dora@example.org>");

    // A new passphrase for the text is asked once, however often the key's is. A new agent
    // has forgotten the key's.
    Sh("gpgconf --kill gpg-agent");
    m_Fragen.clear();
    // Symmetric and binary, signed by the same protected key, with no text passphrase held.
    auto art = OpenPgpArt::MitPassphrase(false);
    art.unterzeichner = offen.art.unterzeichner;
    // The text's new passphrase comes first, then the key's wrong and right answers.
    AntworteNacheinander({"neu-pw", "falsch", "dora-pw"});
    const auto mitPassphrase = Sichere(offen.bytes, art, nullptr, true);
    // The new passphrase is asked once, the key's twice: three in all.
    ASSERT_EQ(Fragen(), 3);
    EXPECT_TRUE(m_Fragen[0].Neu);
    EXPECT_EQ(m_Fragen[0].Schluessel, "");
    EXPECT_EQ(m_Fragen[2].Schluessel, "dora <dora@example.org>");
    EXPECT_TRUE(m_Fragen[2].Wiederholt);
    // gpg opens the result with the new text passphrase, not the key's.
    EXPECT_EQ(GpgD(mitPassphrase, "neu-pw"), offen.bytes);
}

// The key ID of the first subkey in gpg's --with-colons listing.
std::string Unterschluessel(const std::string& liste)
{
    // Finds the first subkey line. For a line "sub:u:255:18:ABCD…:", four colons are skipped to
    // reach the key ID field, and 16 characters are taken.
    const auto sub = liste.find("\nsub:");
    if (sub == std::string::npos) {
        return "<no subkey>";
    }
    // sub:validity:length:algo:keyid:
    std::size_t feld = sub + 1;
    for (int i = 0; i < 4; ++i) {
        feld = liste.find(':', feld) + 1;
    }
    return liste.substr(feld, 16);
}

// What keeps a file from being saved for its recipients is named, key by key.
TEST_F(OpenPgpTest, ARecipientThatCannotBeUsedIsNamed)
{
    const auto anna = ErzeugeSchluessel("anna");
    const auto fremd = ErzeugeSchluessel("fremd");
    // Eva's key comes from her own keyring: present, but nobody here vouches for it.
    const auto eva = Datei("eva");
    // A separate home with owner-only permissions, as gpg expects of one.
    std::filesystem::create_directory(eva);
    std::filesystem::permissions(eva, std::filesystem::perms::owner_all);
    const std::string beiEva = "GNUPGHOME=" + eva.string() + " ";
    // The key is made in that other home, with no passphrase.
    ASSERT_EQ(Sh(beiEva + "gpg --batch --quiet --passphrase '' --quick-gen-key "
                          "'eva <eva@example.org>' future-default default never 2>/dev/null"),
              0);
    // Only the public part is imported here, and no trust is set for it.
    ASSERT_EQ(Sh(beiEva + "gpg --batch --export eva@example.org | gpg --batch --quiet --import "
                          "2>/dev/null"),
              0);
    Sh(beiEva + "gpgconf --kill gpg-agent");

    const auto fuerAnna = GpgOk("-e -r " + anna, "x");
    // --throw-keyids leaves the recipient's key ID out of the message.
    const auto verborgen = GpgOk("-e --throw-keyids -r " + anna, "x");
    // --trust-model always lets gpg encrypt to the key nobody vouches for; reading it back must
    // still find it unusable.
    const auto mitEva = GpgOk("-e --trust-model always -r " + anna + " -r eva@example.org", "x");
    const auto mitFremd = GpgOk("-e -r " + anna + " -r " + fremd, "x");
    // The message names the subkey that encrypts.
    const auto fremdeId = Unterschluessel(GpgOk("--with-colons --list-keys " + fremd));
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-secret-and-public-keys " + fremd), 0);

    struct Fall
    {
        const char* name;
        std::string datei;
        std::vector<std::string> genannt;
    };
    // clang-format off
    const Fall faelle[] = {
        {"every key usable",   fuerAnna,  {}},
        {"hidden recipient",   verborgen, {"verborgener Empfänger"}},
        {"untrusted key",      mitEva,    {"eva <eva@example.org>", "vertraut"}},
        {"key not in keyring", mitFremd,  {"Schlüssel " + fremdeId, "fehlt"}},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto offen = Oeffne(fall.datei);
        EXPECT_EQ(offen.bytes, "x");
        // PruefeEmpfaenger gives a reason text where a recipient cannot be used, or nullopt when
        // all can.
        const auto grund = PruefeEmpfaenger(offen.art);
        ASSERT_EQ(grund.has_value(), !fall.genannt.empty());
        if (!grund) {
            // With no reason, a save must work and open again.
            EXPECT_EQ(Oeffne(Sichere("y", offen.art, nullptr)).bytes, "y");
            continue;
        }
        for (const auto& wort : fall.genannt) {
            EXPECT_NE(grund->find(wort), std::string::npos) << *grund;
        }
        // The usable recipient must not be named in the reason.
        EXPECT_EQ(grund->find("anna"), std::string::npos) << *grund;
        // A save to such recipients is refused with EmpfaengerUnbrauchbar.
        EXPECT_EQ(FehlerBeim([&] { Sichere("y", offen.art, nullptr); }),
                  OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
    }
}

TEST_F(OpenPgpTest, TellsOpenPgpFromText)
{
    const auto fpr = ErzeugeSchluessel("anna");
    const auto binaer = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    const auto gepanzert = GpgOk("-e --armor -r " + fpr, "kurz");
    const auto signiert = GpgOk("--sign --armor", "nur signiert");
    const auto schluessel = GpgOk("--export --armor " + fpr);
    // IstOpenPgp accepts only an encrypted message at the start of the bytes. Blank lines and CR
    // LF may come before the armour, and truncated messages still count. It refuses empty input,
    // text before or after the armour, signed-only messages, key blocks, and text whose first
    // bytes could pass for a packet.
    struct Fall
    {
        const char* name;
        std::string bytes;
        bool openPgp;
    };
    // clang-format off
    const Fall faelle[] = {
        {"binary",                          binaer,                                    true},
        {"armoured",                        gepanzert,                                 true},
        {"armoured, CR LF, blank before",   "\r\n" + std::regex_replace(gepanzert, std::regex("\n"), "\r\n"), true},
        {"armoured, header cut off",        gepanzert.substr(0, 40),                   true},
        {"binary, truncated",               binaer.substr(0, binaer.size() / 2),       true},
        {"armoured, truncated",             gepanzert.substr(0, gepanzert.size() / 2), true},
        {"empty",                           "",                                        false},
        {"plain text",                      Klartext(),                                false},
        {"Windows-1252 text starting with \xC3", "\xC3\x0D\x04 wie ein Paket",        false},
        {"UTF-8 with byte order mark",      "\xEF\xBB\xBFHallo",                       false},
        {"text quoting a message",          "Siehe unten:\n" + gepanzert,              false},
        {"message followed by text",        gepanzert + "Gru\xDF, Anna\n",             false},
        {"signed, not encrypted",           signiert,                                  false},
        {"public key block",                schluessel,                                false},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(IstOpenPgp(fall.bytes), fall.openPgp);
    }
}

TEST_F(OpenPgpTest, EachFailureToOpenSaysWhich)
{
    const auto fpr = ErzeugeSchluessel("anna");
    const auto symmetrisch = GpgOk(MitPassphrase(Passphrase) + "-c", Klartext());
    const auto gepanzert = GpgOk("-e --armor -r " + fpr, Klartext());
    auto gekippt = symmetrisch;
    // One bit flipped in the middle of the binary message.
    gekippt[gekippt.size() / 2] = static_cast<char>(gekippt[gekippt.size() / 2] ^ 0x01);
    auto getauscht = gepanzert;
    const auto stelle = getauscht.size() / 2;
    // One letter swapped in the middle of the armour; the choice between 'A' and 'B' ensures the
    // character always changes.
    getauscht[stelle] = getauscht[stelle] == 'A' ? 'B' : 'A';

    const auto fremd = ErzeugeSchluessel("fremd");
    const auto fuerBeide = GpgOk("-e -r " + fpr + " -r " + fremd, "x");
    const auto nurFremd = GpgOk("-e -r " + fremd, "x");
    // Its secret part is deleted, so only the first key can open anything.
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-secret-keys " + fremd), 0);

    struct Fall
    {
        const char* name;
        std::string bytes;
        std::optional<std::string> antwort;
        OpenPgpFehlerArt fehler;
    };
    // clang-format off
    const Fall faelle[] = {
        {"wrong passphrase",           symmetrisch,                                 "falsch",   OpenPgpFehlerArt::FalschePassphrase},
        {"passphrase not given",       symmetrisch,                                 {},         OpenPgpFehlerArt::Abgebrochen},
        {"truncated",                  symmetrisch.substr(0, symmetrisch.size() - 5), Passphrase, OpenPgpFehlerArt::Beschaedigt},
        {"truncated, armoured",        gepanzert.substr(0, gepanzert.size() / 2),   {},         OpenPgpFehlerArt::Beschaedigt},
        {"a bit flipped",              gekippt,                                     Passphrase, OpenPgpFehlerArt::Beschaedigt},
        {"a letter changed, armoured", getauscht,                                   {},         OpenPgpFehlerArt::Beschaedigt},
        {"for a key not held",         nurFremd,                                    {},         OpenPgpFehlerArt::KeinGeheimerSchluessel},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // An empty answer cancels; messages for a key ask nothing.
        Antworte(fall.antwort);
        EXPECT_EQ(FehlerBeim([&] { Oeffne(fall.bytes); }), fall.fehler);
    }

    // One recipient's key opens it. A recipient whose key has left the keyring stays one by
    // the key ID the message names, and a save does not drop them silently.
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-keys " + fremd), 0);
    const auto ergebnis = Oeffne(fuerBeide);
    EXPECT_EQ(ergebnis.bytes, "x");
    ASSERT_EQ(ergebnis.art.empfaenger.size(), 2u);
    // One recipient is reported by 40-character fingerprint, the other by the 16-character key ID
    // the message carries.
    const std::set<std::size_t> laengen{ergebnis.art.empfaenger[0].size(),
                                        ergebnis.art.empfaenger[1].size()};
    EXPECT_EQ(laengen, (std::set<std::size_t>{16, 40}));
    EXPECT_NE(std::find(ergebnis.art.empfaenger.begin(), ergebnis.art.empfaenger.end(), fpr),
              ergebnis.art.empfaenger.end());
    // The vanished recipient makes a save fail rather than go without them.
    EXPECT_EQ(FehlerBeim([&] { Sichere("x", ergebnis.art, nullptr); }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
}

TEST_F(OpenPgpTest, EachFailureToSaveSaysWhich)
{
    const auto anna = ErzeugeSchluessel("anna");
    EXPECT_EQ(FehlerBeim([&] {
                  // A key ID that is in no keyring.
                  Sichere("x", Art(false, false, {anna, "0123456789ABCDEF"}), nullptr);
              }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
    // A key that may not encrypt, as a key only for signing.
    ASSERT_EQ(Sh("gpg --batch --quiet --passphrase '' --quick-gen-key 'signer <s@example.org>' "
                 "ed25519 sign never 2>/dev/null"),
              0);
    // The signing-only key, named by its user ID, cannot be a recipient.
    EXPECT_EQ(FehlerBeim([&] { Sichere("x", Art(false, false, {"s@example.org"}), nullptr); }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
}

TEST_F(OpenPgpTest, AnAgentThatCannotStartIsNotACancel)
{
    const auto datei = GpgOk(MitPassphrase(Passphrase) + "-c", "x");
    const Geheimnis gehalten(Passphrase);
    Antworte(Passphrase);
    // Killed so that each changed configuration is read by a new agent.
    Sh("gpgconf --kill gpg-agent");
    struct Fall
    {
        const char* name;
        const char* datei;
        const char* zeile;
        // Loopback needs no pinentry.
        bool geht;
    };
    // clang-format off
    const Fall faelle[] = {
        {"no pinentry program", "gpg-agent.conf", "pinentry-program /nonexistent/pinentry\n", true},
        {"no agent program",    "gpg.conf",       "agent-program /nonexistent/gpg-agent\n",   false},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The file's old contents are restored after the case.
        const auto alt = test::LiesDatei(m_Heim.Pfad() / fall.datei);
        test::SchreibeDatei(m_Heim.Pfad() / fall.datei, fall.zeile);
        if (fall.geht) {
            // Loopback passes the answers directly, so a missing pinentry program does no harm to
            // opening or saving.
            EXPECT_EQ(Oeffne(datei).bytes, "x");
            EXPECT_EQ(GpgD(Sichere("x", OpenPgpArt::MitPassphrase(false), &gehalten), Passphrase),
                      "x");
        } else {
            // Without an agent both directions fail with KeinAgent, not as a cancel.
            EXPECT_EQ(FehlerBeim([&] { Oeffne(datei); }), OpenPgpFehlerArt::KeinAgent);
            EXPECT_EQ(
                FehlerBeim([&] { Sichere("x", OpenPgpArt::MitPassphrase(false), &gehalten); }),
                OpenPgpFehlerArt::KeinAgent);
        }
        // Killed again so that the next agent reads the restored file.
        Sh("gpgconf --kill gpg-agent");
        test::SchreibeDatei(m_Heim.Pfad() / fall.datei, alt);
    }
}

// GpgME finds gpg once per process, so the case runs in a fresh one.
TEST(OpenPgpOhneGnuPG, SaysSoWhenGpgIsNotOnThePath)
{
    // The threadsafe style re-runs the test binary for each death test, so the child starts a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The length is given so the bytes are taken exactly; IstOpenPgp must accept them for the open
    // to reach gpg.
    const std::string nachricht("\x8c\x0d\x04\x09\x03\x02\x01\x02\x03\x04\x05\x06\x07\x08\xff"
                                "\xd2\x01\x01",
                                18);
    ASSERT_TRUE(IstOpenPgp(nachricht));
    // Runs in the child with PATH pointing nowhere. The exit code is the thrown error kind, or 100
    // if nothing was thrown.
    const auto ohne = [](const std::function<void()>& aufruf) {
        setenv("PATH", "/nonexistent/velmora", 1);
        try {
            aufruf();
        } catch (const OpenPgpFehler& f) {
            std::exit(static_cast<int>(f.Art()));
        }
        std::exit(100);
    };
    // It always answers, so a failure cannot come from a cancel.
    const Passphrasenquelle quelle = [](const Passphrasenfrage&) {
        return std::optional<Geheimnis>(Geheimnis("x"));
    };
    const int kein = static_cast<int>(OpenPgpFehlerArt::KeinGnuPG);
    EXPECT_EXIT(ohne([&] { EntschluesseleOpenPgp(nachricht, "a.gpg", quelle); }),
                testing::ExitedWithCode(kein), "");
    EXPECT_EXIT(ohne([&] {
                    const Geheimnis gehalten("x");
                    VerschluesseleOpenPgp("x", OpenPgpArt::MitPassphrase(false), &gehalten, "a.gpg",
                                          quelle);
                }),
                testing::ExitedWithCode(kein), "");
}

TEST(OpenPgpMeldung, SaysWhichFailureItIs)
{
    std::set<std::string> meldungen;
    // Seven kinds in a set of seven messages: no two share a text.
    for (const auto art :
         {OpenPgpFehlerArt::FalschePassphrase, OpenPgpFehlerArt::KeinGeheimerSchluessel,
          OpenPgpFehlerArt::Beschaedigt, OpenPgpFehlerArt::KeinGnuPG, OpenPgpFehlerArt::KeinAgent,
          OpenPgpFehlerArt::Abgebrochen, OpenPgpFehlerArt::EmpfaengerUnbrauchbar}) {
        meldungen.insert(OpenPgpMeldung(art));
    }
    EXPECT_EQ(meldungen.size(), 7u);
    // Sonstiges wraps the detail given in a fixed German sentence.
    EXPECT_EQ(OpenPgpMeldung(OpenPgpFehlerArt::Sonstiges, "Bad thing"),
              "GnuPG meldet einen Fehler: Bad thing.");
}

} // namespace
} // namespace velmora
