#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace velmora::test {

inline std::string LiesDatei(const std::filesystem::path& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

inline void SchreibeDatei(const std::filesystem::path& pfad, std::string_view bytes)
{
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The exit status of a shell command.
inline int Sh(const std::string& befehl)
{
    const int s = std::system(befehl.c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : 128;
}

// A GnuPG home of its own, with its own agent, for as long as it lives: GNUPGHOME points to
// it. Passphrases come from the scripted pinentry (tests/support/pinentry-skript.sh), which
// answers what Antworte gave or, after BrichAb, cancels. Nothing is cached, so every
// passphrase goes through the pinentry, where Fragen counts it.
class GnuPGHeim
{
public:
    explicit GnuPGHeim(const std::string& pinentry)
    {
        // Short, under /tmp: the agent's socket lives in the home and its path has a limit.
        char muster[] = "/tmp/velmora-gpg-XXXXXX";
        if (!mkdtemp(muster)) {
            return;
        }
        m_Heim = muster;
        if (const char* alt = std::getenv("GNUPGHOME")) {
            m_AlterHeim = alt;
        }
        setenv("GNUPGHOME", m_Heim.c_str(), 1);
        SchreibeDatei(m_Heim / "gpg-agent.conf",
                      "pinentry-program " + pinentry + "\nmax-cache-ttl 0\n");
        // A small S2K count keeps the tests fast; it is no default of ours.
        SchreibeDatei(m_Heim / "gpg.conf", "no-symkey-cache\ns2k-count 65536\n");
        std::filesystem::create_directory(m_Heim / "d");
    }

    ~GnuPGHeim()
    {
        if (m_Heim.empty()) {
            return;
        }
        Sh("gpgconf --kill gpg-agent >/dev/null 2>&1");
        if (m_AlterHeim) {
            setenv("GNUPGHOME", m_AlterHeim->c_str(), 1);
        } else {
            unsetenv("GNUPGHOME");
        }
        std::error_code egal;
        std::filesystem::remove_all(m_Heim, egal);
    }

    GnuPGHeim(const GnuPGHeim&) = delete;
    GnuPGHeim& operator=(const GnuPGHeim&) = delete;

    bool Bereit() const { return !m_Heim.empty(); }
    const std::filesystem::path& Pfad() const { return m_Heim; }
    // A file in a folder of the home set aside for the test's own files.
    std::filesystem::path Datei(const std::string& name) const { return m_Heim / "d" / name; }

    void Antworte(const std::string& passphrase)
    {
        SchreibeDatei(m_Heim / "pinentry-antwort", passphrase);
    }
    void BrichAb() { std::filesystem::remove(m_Heim / "pinentry-antwort"); }
    // How many times the pinentry was asked for a passphrase.
    int Fragen() const
    {
        const auto log = LiesDatei(m_Heim / "pinentry-fragen");
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

    // gpg in batch mode, on eingabe as a file where given; its output, none when it failed
    // (Protokoll then says why).
    std::optional<std::string> Gpg(const std::string& argumente,
                                   std::optional<std::string_view> eingabe = std::nullopt)
    {
        std::filesystem::remove(Datei("aus"));
        std::string befehl = "gpg --batch --yes --quiet ";
        if (eingabe) {
            SchreibeDatei(Datei("ein"), *eingabe);
            befehl += "-o " + Datei("aus").string() + " " + argumente + " " + Datei("ein").string();
        } else {
            befehl += argumente + " >" + Datei("aus").string();
        }
        if (Sh(befehl + " 2>" + Datei("gpg.log").string()) != 0) {
            return std::nullopt;
        }
        return LiesDatei(Datei("aus"));
    }
    std::string Protokoll() const { return LiesDatei(Datei("gpg.log")); }

    // A key pair without protection, quick to make: Ed25519 to sign, Curve25519 to encrypt.
    // Its fingerprint, empty when gpg failed.
    std::string ErzeugeSchluessel(const std::string& name)
    {
        const std::string uid = name + " <" + name + "@example.org>";
        if (Sh("gpg --batch --quiet --passphrase '' --quick-gen-key '" + uid +
               "' future-default default never 2>/dev/null") != 0) {
            return {};
        }
        std::istringstream liste(
            Gpg("--with-colons --list-keys " + name + "@example.org").value_or(""));
        for (std::string zeile; std::getline(liste, zeile);) {
            if (zeile.starts_with("fpr:")) {
                return zeile.substr(12, 40);
            }
        }
        return {};
    }

private:
    std::filesystem::path m_Heim;
    std::optional<std::string> m_AlterHeim;
};

} // namespace velmora::test
