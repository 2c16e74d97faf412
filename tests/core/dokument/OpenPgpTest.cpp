#include "core/dokument/OpenPgp.h"

#include "AlleBytes.h"
#include "GnuPGHeim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace velmora {
namespace {

using test::Sh;

// A text with every byte value, line breaks of both kinds and no line break at its end.
std::string Klartext()
{
    return "Liebes Tagebuch,\r\nheute \xE4\xF6\xFC\xDF.\n" + test::AlleBytes() + "Ende";
}

constexpr const char* Passphrase = "Korrekt-Pferd-42";

OpenPgpArt Art(bool gepanzert, bool mitPassphrase, std::vector<std::string> empfaenger = {})
{
    return {gepanzert, mitPassphrase, std::move(empfaenger)};
}

// Each test in a GnuPG home of its own.
class OpenPgpTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Heim.Bereit()); }

    void Antworte(const std::string& passphrase) { m_Heim.Antworte(passphrase); }
    void BrichAb() { m_Heim.BrichAb(); }
    int Fragen() const { return m_Heim.Fragen(); }
    std::filesystem::path Datei(const std::string& name) const { return m_Heim.Datei(name); }

    std::string GpgOk(const std::string& argumente,
                      std::optional<std::string_view> eingabe = std::nullopt)
    {
        auto aus = m_Heim.Gpg(argumente, eingabe);
        EXPECT_TRUE(aus) << "gpg " << argumente << ":\n" << m_Heim.Protokoll();
        return aus.value_or("");
    }

    std::string ErzeugeSchluessel(const std::string& name)
    {
        auto fpr = m_Heim.ErzeugeSchluessel(name);
        EXPECT_EQ(fpr.size(), 40u) << name;
        return fpr;
    }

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

    test::GnuPGHeim m_Heim{VELMORA_PINENTRY};
};

TEST_F(OpenPgpTest, AFileMadeByGpgSymmetricOpensWithThePassphraseFromThePinentry)
{
    Antworte(Passphrase);
    const auto datei = GpgOk("-c", Klartext());
    const int vorher = Fragen();

    const auto ergebnis = EntschluesseleOpenPgp(datei);

    EXPECT_EQ(ergebnis.bytes, Klartext());
    EXPECT_EQ(ergebnis.art, OpenPgpArt::MitPassphrase(false));
    EXPECT_EQ(Fragen(), vorher + 1);
}

TEST_F(OpenPgpTest, AnArmouredFileForOurKeyOpensWithoutAPassphrase)
{
    const auto fpr = ErzeugeSchluessel("anna");
    const auto datei = GpgOk("-e --armor -r " + fpr, Klartext());
    ASSERT_TRUE(datei.starts_with("-----BEGIN PGP MESSAGE-----"));

    const auto ergebnis = EntschluesseleOpenPgp(datei);

    EXPECT_EQ(ergebnis.bytes, Klartext());
    EXPECT_EQ(ergebnis.art, Art(true, false, {fpr}));
    EXPECT_EQ(Fragen(), 0);
}

TEST_F(OpenPgpTest, WhatWeSaveOpensWithGpgByteForByteAndComesBackTheSameWay)
{
    const auto anna = ErzeugeSchluessel("anna");
    const auto bert = ErzeugeSchluessel("bert");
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
        const int vorher = Fragen();
        const auto datei = VerschluesseleOpenPgp(Klartext(), fall.art);
        // A new passphrase is asked twice, by the agent; a key needs none.
        EXPECT_EQ(Fragen() - vorher, fall.art.mitPassphrase ? 2 : 0);
        EXPECT_EQ(datei.starts_with("-----BEGIN PGP MESSAGE-----"), fall.art.gepanzert);
        EXPECT_EQ(datei.find("Tagebuch"), std::string::npos);
        EXPECT_TRUE(IstOpenPgp(datei));

        EXPECT_EQ(GpgOk("-d", datei), Klartext());
        test::SchreibeDatei(Datei("gespeichert"), datei);
        const auto pakete = GpgOk("--list-packets " + Datei("gespeichert").string());
        if (fall.art.mitPassphrase) {
            // Cipher 9 is AES-256.
            EXPECT_NE(pakete.find("symkey enc packet: version 4, cipher 9"), std::string::npos)
                << pakete;
        }
        EXPECT_EQ(EntschluesseleOpenPgp(datei).art, fall.art);
    }
}

TEST_F(OpenPgpTest, TellsOpenPgpFromText)
{
    const auto fpr = ErzeugeSchluessel("anna");
    Antworte(Passphrase);
    const auto binaer = GpgOk("-c", Klartext());
    const auto gepanzert = GpgOk("-e --armor -r " + fpr, "kurz");
    const auto signiert = GpgOk("--sign --armor", "nur signiert");
    const auto schluessel = GpgOk("--export --armor " + fpr);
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
    Antworte(Passphrase);
    const auto symmetrisch = GpgOk("-c", Klartext());
    const auto gepanzert = GpgOk("-e --armor -r " + fpr, Klartext());
    auto gekippt = symmetrisch;
    gekippt[gekippt.size() / 2] = static_cast<char>(gekippt[gekippt.size() / 2] ^ 0x01);
    auto getauscht = gepanzert;
    const auto stelle = getauscht.size() / 2;
    getauscht[stelle] = getauscht[stelle] == 'A' ? 'B' : 'A';

    const auto fremd = ErzeugeSchluessel("fremd");
    const auto fuerBeide = GpgOk("-e -r " + fpr + " -r " + fremd, "x");
    const auto nurFremd = GpgOk("-e -r " + fremd, "x");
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
        {"pinentry cancelled",         symmetrisch,                                 {},         OpenPgpFehlerArt::Abgebrochen},
        {"truncated",                  symmetrisch.substr(0, symmetrisch.size() - 5), Passphrase, OpenPgpFehlerArt::Beschaedigt},
        {"truncated, armoured",        gepanzert.substr(0, gepanzert.size() / 2),   {},         OpenPgpFehlerArt::Beschaedigt},
        {"a bit flipped",              gekippt,                                     Passphrase, OpenPgpFehlerArt::Beschaedigt},
        {"a letter changed, armoured", getauscht,                                   {},         OpenPgpFehlerArt::Beschaedigt},
        {"for a key not held",         nurFremd,                                    {},         OpenPgpFehlerArt::KeinGeheimerSchluessel},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.antwort) {
            Antworte(*fall.antwort);
        } else {
            BrichAb();
        }
        EXPECT_EQ(FehlerBeim([&] { EntschluesseleOpenPgp(fall.bytes); }), fall.fehler);
    }

    // One recipient's key opens it. A recipient whose key has left the keyring stays one by
    // the key ID the message names, and a save does not drop them silently.
    ASSERT_EQ(Sh("gpg --batch --yes --quiet --delete-keys " + fremd), 0);
    const auto ergebnis = EntschluesseleOpenPgp(fuerBeide);
    EXPECT_EQ(ergebnis.bytes, "x");
    ASSERT_EQ(ergebnis.art.empfaenger.size(), 2u);
    const std::set<std::size_t> laengen{ergebnis.art.empfaenger[0].size(),
                                        ergebnis.art.empfaenger[1].size()};
    EXPECT_EQ(laengen, (std::set<std::size_t>{16, 40}));
    EXPECT_NE(std::find(ergebnis.art.empfaenger.begin(), ergebnis.art.empfaenger.end(), fpr),
              ergebnis.art.empfaenger.end());
    EXPECT_EQ(FehlerBeim([&] { VerschluesseleOpenPgp("x", ergebnis.art); }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
}

TEST_F(OpenPgpTest, EachFailureToSaveSaysWhich)
{
    const auto anna = ErzeugeSchluessel("anna");
    BrichAb();
    EXPECT_EQ(FehlerBeim([] { VerschluesseleOpenPgp("x", OpenPgpArt::MitPassphrase(false)); }),
              OpenPgpFehlerArt::Abgebrochen);
    EXPECT_EQ(FehlerBeim([&] {
                  VerschluesseleOpenPgp("x", Art(false, false, {anna, "0123456789ABCDEF"}));
              }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
    // A key that may not encrypt, as a key only for signing.
    ASSERT_EQ(Sh("gpg --batch --quiet --passphrase '' --quick-gen-key 'signer <s@example.org>' "
                 "ed25519 sign never 2>/dev/null"),
              0);
    EXPECT_EQ(FehlerBeim([] { VerschluesseleOpenPgp("x", Art(false, false, {"s@example.org"})); }),
              OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
}

TEST_F(OpenPgpTest, AnAgentOrPinentryThatCannotStartIsNotACancel)
{
    Antworte(Passphrase);
    const auto datei = GpgOk("-c", "x");
    Sh("gpgconf --kill gpg-agent");
    struct Fall
    {
        const char* name;
        const char* datei;
        const char* zeile;
    };
    // clang-format off
    const Fall faelle[] = {
        {"no pinentry program", "gpg-agent.conf", "pinentry-program /nonexistent/pinentry\n"},
        {"no agent program",    "gpg.conf",       "agent-program /nonexistent/gpg-agent\n"},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto alt = test::LiesDatei(m_Heim.Pfad() / fall.datei);
        test::SchreibeDatei(m_Heim.Pfad() / fall.datei, fall.zeile);
        EXPECT_EQ(FehlerBeim([&] { EntschluesseleOpenPgp(datei); }), OpenPgpFehlerArt::KeinAgent);
        EXPECT_EQ(FehlerBeim([] { VerschluesseleOpenPgp("x", OpenPgpArt::MitPassphrase(false)); }),
                  OpenPgpFehlerArt::KeinAgent);
        Sh("gpgconf --kill gpg-agent");
        test::SchreibeDatei(m_Heim.Pfad() / fall.datei, alt);
    }
}

// GpgME finds gpg once per process, so the case runs in a fresh one.
TEST(OpenPgpOhneGnuPG, SaysSoWhenGpgIsNotOnThePath)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string nachricht("\x8c\x0d\x04\x09\x03\x02\x01\x02\x03\x04\x05\x06\x07\x08\xff"
                                "\xd2\x01\x01",
                                18);
    ASSERT_TRUE(IstOpenPgp(nachricht));
    const auto ohne = [](const std::function<void()>& aufruf) {
        setenv("PATH", "/nonexistent/velmora", 1);
        try {
            aufruf();
        } catch (const OpenPgpFehler& f) {
            std::exit(static_cast<int>(f.Art()));
        }
        std::exit(100);
    };
    const int kein = static_cast<int>(OpenPgpFehlerArt::KeinGnuPG);
    EXPECT_EXIT(ohne([&] { EntschluesseleOpenPgp(nachricht); }), testing::ExitedWithCode(kein), "");
    EXPECT_EXIT(ohne([] { VerschluesseleOpenPgp("x", OpenPgpArt::MitPassphrase(false)); }),
                testing::ExitedWithCode(kein), "");
}

TEST(OpenPgpMeldung, SaysWhichFailureItIs)
{
    std::set<std::string> meldungen;
    for (const auto art :
         {OpenPgpFehlerArt::FalschePassphrase, OpenPgpFehlerArt::KeinGeheimerSchluessel,
          OpenPgpFehlerArt::Beschaedigt, OpenPgpFehlerArt::KeinGnuPG, OpenPgpFehlerArt::KeinAgent,
          OpenPgpFehlerArt::Abgebrochen, OpenPgpFehlerArt::EmpfaengerUnbrauchbar}) {
        meldungen.insert(OpenPgpMeldung(art));
    }
    EXPECT_EQ(meldungen.size(), 7u);
    EXPECT_EQ(OpenPgpMeldung(OpenPgpFehlerArt::Sonstiges, "Bad thing"),
              "GnuPG meldet einen Fehler: Bad thing.");
}

} // namespace
} // namespace velmora
