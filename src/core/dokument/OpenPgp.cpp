#include "core/dokument/OpenPgp.h"

// GpgME's C interface rather than GpgME++: gpg reports a missing agent or passphrase dialog
// only in a status line ("ERROR get_passphrase 77") and lets the operation end as
// "cancelled", and GpgME++ 1.18 gives no way to read status lines.
#include <gpgme.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "core/dokument/DateiFehler.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

extern char** environ;

namespace velmora {

namespace {

// --- Packets ----------------------------------------------------------------------------

namespace Tag {
inline constexpr int PublicKeyEsk = 1;
inline constexpr int SymmetricEsk = 3;
inline constexpr int Encrypted = 9;
inline constexpr int EncryptedMdc = 18;
inline constexpr int EncryptedAead = 20;
} // namespace Tag

struct Paketkopf
{
    int tag = 0;
    std::size_t kopf = 0;
    // None for a partial or indeterminate length, which only a data packet may have.
    std::optional<std::size_t> laenge;
};

std::optional<Paketkopf> LesePaketkopf(std::string_view d)
{
    if (d.empty()) {
        return std::nullopt;
    }
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint8_t>(d[i]);
    };
    const std::uint8_t c = b(0);
    if ((c & 0x80) == 0) {
        return std::nullopt;
    }
    Paketkopf p;
    if (c & 0x40) {
        p.tag = c & 0x3f;
        if (d.size() < 2) {
            return std::nullopt;
        }
        const std::uint8_t o1 = b(1);
        if (o1 < 192) {
            p.kopf = 2;
            p.laenge = o1;
        } else if (o1 < 224) {
            if (d.size() < 3) {
                return std::nullopt;
            }
            p.kopf = 3;
            p.laenge = ((std::size_t{o1} - 192) << 8) + b(2) + 192;
        } else if (o1 == 255) {
            if (d.size() < 6) {
                return std::nullopt;
            }
            p.kopf = 6;
            p.laenge = (std::size_t{b(2)} << 24) | (std::size_t{b(3)} << 16) |
                       (std::size_t{b(4)} << 8) | b(5);
        } else {
            p.kopf = 2;
        }
    } else {
        p.tag = (c >> 2) & 0x0f;
        const int art = c & 0x03;
        if (art == 3) {
            p.kopf = 1;
        } else {
            const std::size_t n = std::size_t{1} << art;
            if (d.size() < 1 + n) {
                return std::nullopt;
            }
            p.kopf = 1 + n;
            std::size_t l = 0;
            for (std::size_t i = 0; i < n; ++i) {
                l = (l << 8) | b(1 + i);
            }
            p.laenge = l;
        }
    }
    return p;
}

bool IstDatenpaket(int tag)
{
    return tag == Tag::Encrypted || tag == Tag::EncryptedMdc || tag == Tag::EncryptedAead;
}

// A session key packet whose first bytes make sense: a text that happens to start with a
// byte such as "Ã" is no message.
bool IstSitzungsschluessel(const Paketkopf& p, std::string_view rumpf)
{
    if (rumpf.empty()) {
        return false;
    }
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint8_t>(rumpf[i]);
    };
    if (p.tag == Tag::PublicKeyEsk) {
        // Version 3, an 8-byte key ID, a public-key algorithm GnuPG knows.
        if (rumpf.size() < 11 || b(0) != 3) {
            return false;
        }
        const std::uint8_t algo = b(9);
        return algo == 1 || algo == 2 || algo == 16 || algo == 18 || algo == 20;
    }
    if (p.tag == Tag::SymmetricEsk) {
        // Version 4: cipher, then the S2K specifier (simple, salted or iterated).
        if (b(0) == 4) {
            return rumpf.size() >= 4 && b(1) >= 1 && b(1) <= 13 &&
                   (b(2) == 0 || b(2) == 1 || b(2) == 3);
        }
        return (b(0) == 5 || b(0) == 6) && rumpf.size() >= 4;
    }
    return false;
}

struct Aufbau
{
    bool mitPassphrase = false;
};

// Session key packets, at least one of them whole, then encrypted data or the cut.
std::optional<Aufbau> PruefePakete(std::string_view d)
{
    Aufbau aufbau;
    std::size_t schluessel = 0;
    while (!d.empty()) {
        const auto p = LesePaketkopf(d);
        if (!p) {
            return schluessel > 0 ? std::optional(aufbau) : std::nullopt;
        }
        if (IstDatenpaket(p->tag)) {
            return schluessel > 0 ? std::optional(aufbau) : std::nullopt;
        }
        if (p->tag != Tag::PublicKeyEsk && p->tag != Tag::SymmetricEsk) {
            return std::nullopt;
        }
        if (!p->laenge) {
            return std::nullopt;
        }
        const std::size_t ende = p->kopf + *p->laenge;
        if (ende > d.size()) {
            // Cut inside a session key: a message only if an earlier one was whole.
            return schluessel > 0 ? std::optional(aufbau) : std::nullopt;
        }
        if (!IstSitzungsschluessel(*p, d.substr(p->kopf, *p->laenge))) {
            return std::nullopt;
        }
        aufbau.mitPassphrase = aufbau.mitPassphrase || p->tag == Tag::SymmetricEsk;
        ++schluessel;
        d.remove_prefix(ende);
    }
    return schluessel > 0 ? std::optional(aufbau) : std::nullopt;
}

// --- Armour -----------------------------------------------------------------------------

constexpr std::string_view Anfang = "-----BEGIN PGP MESSAGE-----";
constexpr std::string_view Ende = "-----END PGP MESSAGE-----";

bool IstLeer(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view OhneRand(std::string_view s)
{
    while (!s.empty() && IstLeer(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IstLeer(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the next line off text, without its line break.
std::string_view NaechsteZeile(std::string_view& text)
{
    const auto lf = text.find('\n');
    const auto zeile = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    return zeile;
}

int Base64Wert(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

struct Ruestung
{
    // The packets, as far as they decode; a damaged character ends them.
    std::string pakete;
};

// The message inside an armour that starts the text and, where it has an end line, ends it.
std::optional<Ruestung> LeseRuestung(std::string_view text)
{
    while (!text.empty() && IstLeer(text.front())) {
        text.remove_prefix(1);
    }
    if (OhneRand(NaechsteZeile(text)) != Anfang) {
        return std::nullopt;
    }
    // Header lines ("Version: …") up to a blank line; some tools write none and no blank.
    std::string_view rest = text;
    bool kopfzeilen = true;
    Ruestung r;
    std::uint32_t puffer = 0;
    int bits = 0;
    bool kaputt = false;
    while (!rest.empty()) {
        const auto zeile = OhneRand(NaechsteZeile(rest));
        if (kopfzeilen) {
            if (zeile.empty()) {
                kopfzeilen = false;
                continue;
            }
            if (zeile.find(": ") != std::string_view::npos) {
                continue;
            }
            kopfzeilen = false;
        }
        if (zeile.starts_with("-----")) {
            if (zeile != Ende || !OhneRand(rest).empty()) {
                return std::nullopt;
            }
            return r;
        }
        if (kaputt || zeile.starts_with('=')) {
            continue;
        }
        for (const char c : zeile) {
            if (c == '=') {
                break;
            }
            const int w = Base64Wert(c);
            if (w < 0) {
                kaputt = true;
                break;
            }
            puffer = (puffer << 6) | static_cast<std::uint32_t>(w);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                r.pakete.push_back(static_cast<char>((puffer >> bits) & 0xff));
            }
        }
    }
    // No end line: a truncated message.
    return r;
}

// --- GpgME ------------------------------------------------------------------------------

void StarteGpgme()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        gpgme_check_version(nullptr);
        gpgme_set_locale(nullptr, LC_CTYPE, std::setlocale(LC_CTYPE, nullptr));
#ifdef LC_MESSAGES
        gpgme_set_locale(nullptr, LC_MESSAGES, std::setlocale(LC_MESSAGES, nullptr));
#endif
    });
}

[[noreturn]] void Wirf(OpenPgpFehlerArt art, std::string_view gnupg = {})
{
    throw OpenPgpFehler(art, OpenPgpMeldung(art, gnupg));
}

std::string Text(gpgme_error_t fehler)
{
    return gpgme_strerror(fehler);
}

// Answers gpg's passphrase questions during one operation, tries included: the message's
// own passphrase from what the caller holds, or else, like a key's, from the user.
class Passphrasen
{
public:
    // With neu, the message's passphrase is one to make, where none is held.
    Passphrasen(const Passphrasenquelle& quelle, const std::string& datei,
                const Geheimnis* gehalten, bool neu)
        : m_Quelle(quelle), m_Datei(datei), m_Gehalten(gehalten), m_Neu(neu)
    {
    }

    static gpgme_error_t Antworte(void* selbst, const char* hinweis, const char* info,
                                  int vorherFalsch, int fd)
    {
        return static_cast<Passphrasen*>(selbst)->Antworte(hinweis, info, vorherFalsch != 0, fd);
    }

    // A try ended with a wrong passphrase: the next question says so.
    void Falsch() { m_Falsch = true; }
    bool Gefragt() const { return m_Gefragt; }
    bool Abgebrochen() const { return m_Abgebrochen; }
    // Rethrows what the source threw; GpgME's C code must not see it.
    void WirfFehlerDerQuelle()
    {
        if (m_Fehler) {
            std::rethrow_exception(std::exchange(m_Fehler, nullptr));
        }
    }
    // The message's passphrase that the user gave, if one was asked.
    Geheimnis NimmNachrichtenpassphrase() { return std::move(m_Nachricht); }

private:
    gpgme_error_t Antworte(const char* hinweis, const char* info, bool vorherFalsch, int fd)
    {
        // A key's question says "<long key ID> <main key ID> <algo> 0", the message's own
        // "<cipher> <S2K mode> <hash>"; gpg's user ID hint may be left from an earlier one.
        const std::string_view angaben = info ? info : "";
        const auto erstes = angaben.substr(0, angaben.find(' '));
        const bool nachricht = erstes.size() != 16;
        const Geheimnis* antwort = nullptr;
        if (nachricht && m_Gehalten) {
            antwort = m_Gehalten;
        } else {
            Passphrasenfrage frage;
            frage.Datei = m_Datei;
            if (!nachricht) {
                std::string_view h = hinweis ? hinweis : "";
                const auto leer = h.find(' ');
                frage.Schluessel = leer == std::string_view::npos ? std::string(erstes)
                                                                  : std::string(h.substr(leer + 1));
            }
            frage.Neu = nachricht && m_Neu;
            frage.Wiederholt = vorherFalsch || m_Falsch;
            m_Falsch = false;
            m_Gefragt = true;
            std::optional<Geheimnis> gegeben;
            try {
                gegeben = m_Quelle ? m_Quelle(frage) : std::nullopt;
            } catch (...) {
                m_Fehler = std::current_exception();
            }
            if (!gegeben) {
                m_Abgebrochen = true;
                return gpgme_error(GPG_ERR_CANCELED);
            }
            if (nachricht) {
                m_Nachricht = std::move(*gegeben);
                antwort = &m_Nachricht;
                // A new one is asked once; a try again for a key's sake uses it.
                if (m_Neu) {
                    m_Gehalten = &m_Nachricht;
                }
            } else {
                m_Schluessel = std::move(*gegeben);
                antwort = &m_Schluessel;
            }
        }
        const auto text = antwort->Text();
        if (gpgme_io_writen(fd, text.data(), text.size()) != 0 ||
            gpgme_io_writen(fd, "\n", 1) != 0) {
            return gpgme_error_from_syserror();
        }
        return 0;
    }

    const Passphrasenquelle& m_Quelle;
    const std::string& m_Datei;
    const Geheimnis* m_Gehalten;
    bool m_Neu;
    Geheimnis m_Nachricht;
    Geheimnis m_Schluessel;
    bool m_Falsch = false;
    bool m_Gefragt = false;
    bool m_Abgebrochen = false;
    std::exception_ptr m_Fehler;
};

class Kontext
{
public:
    // With passphrasen, every passphrase goes through it: gpg asks us instead of starting
    // gpg-agent's pinentry (loopback), and the agent keeps no passphrase of the message, so
    // that the next open asks again and no other passphrase is ever taken on our behalf.
    explicit Kontext(Passphrasen* passphrasen = nullptr)
    {
        StarteGpgme();
        if (const auto f = gpgme_engine_check_version(GPGME_PROTOCOL_OpenPGP)) {
            Wirf(OpenPgpFehlerArt::KeinGnuPG, Text(f));
        }
        if (const auto f = gpgme_new(&m_Ctx)) {
            Wirf(OpenPgpFehlerArt::KeinGnuPG, Text(f));
        }
        gpgme_set_protocol(m_Ctx, GPGME_PROTOCOL_OpenPGP);
        gpgme_set_status_cb(m_Ctx, &Kontext::Status, this);
        if (passphrasen) {
            gpgme_set_pinentry_mode(m_Ctx, GPGME_PINENTRY_MODE_LOOPBACK);
            gpgme_set_passphrase_cb(m_Ctx, &Passphrasen::Antworte, passphrasen);
            gpgme_set_ctx_flag(m_Ctx, "no-symkey-cache", "1");
        }
    }
    ~Kontext() { gpgme_release(m_Ctx); }
    Kontext(const Kontext&) = delete;
    Kontext& operator=(const Kontext&) = delete;

    gpgme_ctx_t ctx() const { return m_Ctx; }

    // Whether gpg said that the agent failed, as opposed to the user cancelling.
    bool AgentVersagt() const
    {
        return std::any_of(m_Fehler.begin(), m_Fehler.end(), [](gpgme_error_t f) {
            const auto code = gpgme_err_code(f);
            return code != GPG_ERR_CANCELED && code != GPG_ERR_FULLY_CANCELED &&
                   code != GPG_ERR_BAD_PASSPHRASE && code != GPG_ERR_NO_ERROR;
        });
    }

private:
    static gpgme_error_t Status(void* selbst, const char* wort, const char* rest)
    {
        if (wort && rest && std::strcmp(wort, "ERROR") == 0) {
            // "ERROR <where> <code>"
            const char* zahl = std::strrchr(rest, ' ');
            if (zahl) {
                static_cast<Kontext*>(selbst)->m_Fehler.push_back(
                    static_cast<gpgme_error_t>(std::strtoul(zahl + 1, nullptr, 10)));
            }
        }
        return 0;
    }

    gpgme_ctx_t m_Ctx = nullptr;
    std::vector<gpgme_error_t> m_Fehler;
};

// Marks data as a plaintext's: GpgME wipes its own buffers of it.
void MarkiereGeheim(gpgme_data_t d)
{
    gpgme_data_set_flag(d, "sensitive", "1");
}

class Daten
{
public:
    // Reads bytes where they are; they must outlive this.
    explicit Daten(std::string_view bytes)
    {
        if (const auto f = gpgme_data_new_from_mem(&m_D, bytes.data(), bytes.size(), 0)) {
            Wirf(OpenPgpFehlerArt::Sonstiges, Text(f));
        }
    }
    Daten()
    {
        if (const auto f = gpgme_data_new(&m_D)) {
            Wirf(OpenPgpFehlerArt::Sonstiges, Text(f));
        }
    }
    ~Daten()
    {
        if (m_D) {
            gpgme_data_release(m_D);
        }
    }
    Daten(const Daten&) = delete;
    Daten& operator=(const Daten&) = delete;

    gpgme_data_t d() const { return m_D; }

    std::string Nimm()
    {
        std::size_t n = 0;
        char* p = gpgme_data_release_and_get_mem(m_D, &n);
        m_D = nullptr;
        std::string bytes(p ? p : "", p ? n : 0);
        if (p) {
            gpgme_free(p);
        }
        return bytes;
    }

private:
    gpgme_data_t m_D = nullptr;
};

// Where a plaintext goes as gpg makes it: it refuses the first byte past its limit, which
// ends the operation at once, so that a small file that inflates to gigabytes costs neither
// memory nor time. What it held is wiped when it goes, unless taken.
class Senke
{
public:
    explicit Senke(std::size_t grenze) : m_Grenze(grenze)
    {
        // Room for all it may take, so that no copy is left behind by a growing buffer.
        m_Bytes.reserve(std::min<std::size_t>(grenze, 1024 * 1024) + 1);
        static gpgme_data_cbs cbs = {nullptr, &Senke::Schreibe, nullptr, nullptr};
        if (const auto f = gpgme_data_new_from_cbs(&m_D, &cbs, this)) {
            Wirf(OpenPgpFehlerArt::Sonstiges, Text(f));
        }
        MarkiereGeheim(m_D);
    }
    ~Senke()
    {
        gpgme_data_release(m_D);
        WischeAus(m_Bytes);
    }
    Senke(const Senke&) = delete;
    Senke& operator=(const Senke&) = delete;

    gpgme_data_t d() const { return m_D; }
    bool Uebergelaufen() const { return m_Uebergelaufen; }
    std::string Nimm() { return std::exchange(m_Bytes, {}); }

private:
    static ssize_t Schreibe(void* selbst, const void* puffer, std::size_t n)
    {
        auto& s = *static_cast<Senke*>(selbst);
        if (n > s.m_Grenze - s.m_Bytes.size()) {
            s.m_Uebergelaufen = true;
            errno = EFBIG;
            return -1;
        }
        if (s.m_Bytes.size() + n > s.m_Bytes.capacity()) {
            std::string groesser;
            groesser.reserve(std::max(s.m_Bytes.capacity() * 2, s.m_Bytes.size() + n));
            groesser = s.m_Bytes;
            WischeAus(s.m_Bytes);
            s.m_Bytes = std::move(groesser);
        }
        s.m_Bytes.append(static_cast<const char*>(puffer), n);
        return static_cast<ssize_t>(n);
    }

    std::size_t m_Grenze;
    std::string m_Bytes;
    bool m_Uebergelaufen = false;
    gpgme_data_t m_D = nullptr;
};

// Whether gpg-agent can be reached or started. gpg takes an agent it cannot reach for one
// that holds no secret key, and says nothing more.
bool AgentErreichbar()
{
    const char* gpgconf = gpgme_get_dirinfo("gpgconf-name");
    if (!gpgconf) {
        return false;
    }
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    std::string programm = gpgconf;
    std::string a1 = "--launch";
    std::string a2 = "gpg-agent";
    char* argv[] = {programm.data(), a1.data(), a2.data(), nullptr};
    pid_t pid = 0;
    const int f = posix_spawn(&pid, gpgconf, &aktionen, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (f != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

OpenPgpFehlerArt Deute(gpgme_error_t fehler, const Kontext& k, bool entschluesseln)
{
    switch (gpgme_err_code(fehler)) {
    case GPG_ERR_CANCELED:
    case GPG_ERR_FULLY_CANCELED:
        return k.AgentVersagt() ? OpenPgpFehlerArt::KeinAgent : OpenPgpFehlerArt::Abgebrochen;
    case GPG_ERR_NO_AGENT:
    case GPG_ERR_AGENT:
    case GPG_ERR_NO_PIN_ENTRY:
    case GPG_ERR_PIN_ENTRY:
        return OpenPgpFehlerArt::KeinAgent;
    case GPG_ERR_INV_ENGINE:
    case GPG_ERR_UNSUPPORTED_PROTOCOL:
    case GPG_ERR_ENOENT:
        return OpenPgpFehlerArt::KeinGnuPG;
    case GPG_ERR_BAD_PASSPHRASE:
        return OpenPgpFehlerArt::FalschePassphrase;
    case GPG_ERR_NO_SECKEY:
    case GPG_ERR_UNUSABLE_SECKEY:
        return AgentErreichbar() ? OpenPgpFehlerArt::KeinGeheimerSchluessel
                                 : OpenPgpFehlerArt::KeinAgent;
    case GPG_ERR_UNUSABLE_PUBKEY:
    case GPG_ERR_NO_PUBKEY:
        return OpenPgpFehlerArt::EmpfaengerUnbrauchbar;
    default:
        // The message was recognised as one; what stops it now is its content.
        return entschluesseln ? OpenPgpFehlerArt::Beschaedigt : OpenPgpFehlerArt::Sonstiges;
    }
}

class GpgSchluessel
{
public:
    GpgSchluessel() = default;
    ~GpgSchluessel()
    {
        if (m_S) {
            gpgme_key_unref(m_S);
        }
    }
    GpgSchluessel(const GpgSchluessel&) = delete;
    GpgSchluessel& operator=(const GpgSchluessel&) = delete;

    gpgme_key_t s() const { return m_S; }
    gpgme_key_t* Ziel() { return &m_S; }
    explicit operator bool() const { return m_S != nullptr; }
    gpgme_key_t Uebergib() { return std::exchange(m_S, nullptr); }

private:
    gpgme_key_t m_S = nullptr;
};

// The key with this ID or fingerprint, if the keyring holds it (its secret part too, with
// geheim).
bool HoleSchluessel(gpgme_ctx_t ctx, const std::string& id, bool geheim, GpgSchluessel& schluessel)
{
    return !id.empty() && gpgme_get_key(ctx, id.c_str(), schluessel.Ziel(), geheim ? 1 : 0) == 0 &&
           schluessel;
}

// The primary key's fingerprint for a key ID the message names, if the keyring has it.
std::string Fingerabdruck(const char* schluesselId)
{
    Kontext k;
    GpgSchluessel s;
    if (!HoleSchluessel(k.ctx(), schluesselId, false, s) || !s.s()->fpr) {
        return schluesselId;
    }
    return s.s()->fpr;
}

class Schluesselliste
{
public:
    ~Schluesselliste()
    {
        for (auto* s : m_Liste) {
            if (s) {
                gpgme_key_unref(s);
            }
        }
    }
    void Dazu(gpgme_key_t s) { m_Liste.insert(m_Liste.end() - 1, s); }
    gpgme_key_t* Feld() { return m_Liste.data(); }

private:
    // Ends in the null that GpgME expects.
    std::vector<gpgme_key_t> m_Liste{nullptr};
};

std::optional<Unterschrift> LiesUnterschrift(gpgme_ctx_t ctx, std::string& unterzeichner)
{
    const auto ergebnis = gpgme_op_verify_result(ctx);
    if (!ergebnis || !ergebnis->signatures) {
        return std::nullopt;
    }
    const auto* sig = ergebnis->signatures;
    Unterschrift u;
    u.Fingerabdruck = sig->fpr ? sig->fpr : "";
    Kontext k;
    GpgSchluessel s;
    if (HoleSchluessel(k.ctx(), u.Fingerabdruck, false, s)) {
        // The signing subkey's fingerprint leads to its primary key, which a save signs with.
        if (s.s()->fpr) {
            u.Fingerabdruck = s.s()->fpr;
        }
        u.Wer = s.s()->uids && s.s()->uids->uid ? s.s()->uids->uid : u.Fingerabdruck;
        u.Gueltig = gpgme_err_code(sig->status) == GPG_ERR_NO_ERROR;
    } else {
        u.Wer = u.Fingerabdruck.size() > 16 ? u.Fingerabdruck.substr(u.Fingerabdruck.size() - 16)
                                            : u.Fingerabdruck;
    }
    unterzeichner = u.Fingerabdruck;
    return u;
}

// How many times a wrong passphrase is asked again.
constexpr int Versuche = 3;

} // namespace

std::string OpenPgpMeldung(OpenPgpFehlerArt art, std::string_view gnupg)
{
    switch (art) {
    case OpenPgpFehlerArt::FalschePassphrase:
        return "Die Passphrase ist falsch. Die Datei wurde nicht entschlüsselt.";
    case OpenPgpFehlerArt::KeinGeheimerSchluessel:
        return "Die Datei ist für einen Schlüssel verschlüsselt, dessen geheimen Teil Sie "
               "nicht besitzen. Nur der Inhaber dieses Schlüssels kann sie öffnen.";
    case OpenPgpFehlerArt::Beschaedigt:
        return "Die Datei ist beschädigt oder unvollständig: Die Prüfung ihrer "
               "Unversehrtheit ist fehlgeschlagen.";
    case OpenPgpFehlerArt::KeinGnuPG:
        return "GnuPG ist nicht installiert oder nicht nutzbar. Installieren Sie das Paket "
               "\u201Egnupg\u201C, um OpenPGP-Dateien zu öffnen und zu speichern.";
    case OpenPgpFehlerArt::KeinAgent:
        return "Der GnuPG-Agent lässt sich nicht starten. Installieren Sie das Paket "
               "\u201Egpg-agent\u201C.";
    case OpenPgpFehlerArt::Abgebrochen:
        return "Die Eingabe der Passphrase wurde abgebrochen.";
    case OpenPgpFehlerArt::EmpfaengerUnbrauchbar:
        return "Der öffentliche Schlüssel eines Empfängers fehlt im Schlüsselbund oder ist "
               "nicht gültig. Die Datei wurde nicht gespeichert.";
    case OpenPgpFehlerArt::Sonstiges:
        break;
    }
    std::string meldung = "GnuPG meldet einen Fehler";
    if (!gnupg.empty()) {
        meldung += ": ";
        meldung += gnupg;
    }
    meldung += '.';
    return meldung;
}

bool IstOpenPgp(std::string_view bytes)
{
    if (const auto r = LeseRuestung(bytes)) {
        // Signed only, or compressed: not a message to decrypt, and shown as the text it is.
        const auto p = LesePaketkopf(r->pakete);
        return !p || p->tag == Tag::PublicKeyEsk || p->tag == Tag::SymmetricEsk;
    }
    return PruefePakete(bytes).has_value();
}

OpenPgpKlartext EntschluesseleOpenPgp(std::string_view bytes, const std::string& datei,
                                      const Passphrasenquelle& quelle, std::size_t grenze)
{
    OpenPgpKlartext klartext;
    auto& art = klartext.art;
    if (const auto r = LeseRuestung(bytes)) {
        art.gepanzert = true;
        if (const auto aufbau = PruefePakete(r->pakete)) {
            art.mitPassphrase = aufbau->mitPassphrase;
        }
    } else if (const auto aufbau = PruefePakete(bytes)) {
        art.mitPassphrase = aufbau->mitPassphrase;
    }

    Passphrasen passphrasen(quelle, datei, nullptr, false);
    for (int versuch = 1;; ++versuch) {
        Kontext k(&passphrasen);
        Daten ein(bytes);
        Senke senke(grenze);
        const auto fehler = gpgme_op_decrypt_ext(k.ctx(), GPGME_DECRYPT_VERIFY, ein.d(), senke.d());
        if (senke.Uebergelaufen()) {
            throw BildeDateiFehler(Fehlernummer::Ueberlauf);
        }
        passphrasen.WirfFehlerDerQuelle();
        if (passphrasen.Abgebrochen()) {
            Wirf(OpenPgpFehlerArt::Abgebrochen);
        }
        if (fehler) {
            const auto fehlerArt = Deute(fehler, k, true);
            if (fehlerArt == OpenPgpFehlerArt::FalschePassphrase && versuch < Versuche &&
                passphrasen.Gefragt()) {
                passphrasen.Falsch();
                continue;
            }
            Wirf(fehlerArt, Text(fehler));
        }
        if (const auto ergebnis = gpgme_op_decrypt_result(k.ctx())) {
            for (auto* e = ergebnis->recipients; e; e = e->next) {
                if (e->keyid) {
                    art.empfaenger.push_back(Fingerabdruck(e->keyid));
                }
            }
        }
        klartext.unterschrift = LiesUnterschrift(k.ctx(), art.unterzeichner);
        klartext.bytes = senke.Nimm();
        klartext.passphrase = passphrasen.NimmNachrichtenpassphrase();
        return klartext;
    }
}

std::optional<std::string> PruefeEmpfaenger(const OpenPgpArt& art)
{
    std::string gruende;
    for (const auto& id : art.empfaenger) {
        std::string name;
        std::string grund;
        Kontext k;
        GpgSchluessel s;
        if (id.find_first_not_of('0') == std::string::npos) {
            // gpg --throw-keyids writes key ID 0.
            name = "verborgener Empfänger";
            grund = "die Datei nennt seinen Schlüssel nicht";
        } else if (!HoleSchluessel(k.ctx(), id, false, s)) {
            name = "Schlüssel " + id;
            grund = "fehlt im Schlüsselbund";
        } else {
            const auto* schluessel = s.s();
            name = schluessel->uids && schluessel->uids->uid ? schluessel->uids->uid : id;
            if (schluessel->subkeys && schluessel->subkeys->keyid) {
                name += std::string(" (Schlüssel ") + schluessel->subkeys->keyid + ")";
            }
            if (schluessel->revoked) {
                grund = "widerrufen";
            } else if (schluessel->expired) {
                grund = "abgelaufen";
            } else if (schluessel->disabled) {
                grund = "gesperrt";
            } else if (schluessel->invalid || !schluessel->can_encrypt) {
                grund = "kann nicht verschlüsseln";
            } else {
                // What gpg itself accepts: the key's owner must be certified, unless the
                // user's trust model says otherwise.
                Schluesselliste liste;
                liste.Dazu(s.Uebergib());
                Daten leer(std::string_view{});
                Daten aus;
                const auto fehler = gpgme_op_encrypt(k.ctx(), liste.Feld(), gpgme_encrypt_flags_t{},
                                                     leer.d(), aus.d());
                if (fehler) {
                    grund = gpgme_err_code(fehler) == GPG_ERR_UNUSABLE_PUBKEY
                                ? "ihm wird nicht vertraut: Niemand, dem Sie vertrauen, hat "
                                  "bestätigt, dass der Schlüssel seinem Inhaber gehört"
                                : "nicht verwendbar (" + Text(fehler) + ")";
                }
            }
        }
        if (!grund.empty()) {
            gruende += "\n\u2013 " + name + ": " + grund;
        }
    }
    if (gruende.empty()) {
        return std::nullopt;
    }
    return "Die Datei kann nicht wieder für alle ihre Empfänger verschlüsselt werden:" + gruende;
}

bool KannUnterschreiben(const OpenPgpArt& art)
{
    Kontext k;
    GpgSchluessel s;
    if (!HoleSchluessel(k.ctx(), art.unterzeichner, true, s)) {
        return false;
    }
    const auto* schluessel = s.s();
    return schluessel->can_sign && !schluessel->revoked && !schluessel->expired &&
           !schluessel->disabled && !schluessel->invalid;
}

std::string VerschluesseleOpenPgp(std::string_view klartext, const OpenPgpArt& art,
                                  const Geheimnis* passphrase, const std::string& datei,
                                  const Passphrasenquelle& quelle, bool unterschreiben)
{
    const bool symmetrisch = art.mitPassphrase || art.empfaenger.empty();
    if (passphrase && passphrase->Leer()) {
        passphrase = nullptr;
    }
    Passphrasen passphrasen(quelle, datei, symmetrisch ? passphrase : nullptr, true);
    for (int versuch = 1;; ++versuch) {
        Kontext k(&passphrasen);
        gpgme_set_armor(k.ctx(), art.gepanzert ? 1 : 0);
        Schluesselliste empfaenger;
        for (const auto& id : art.empfaenger) {
            GpgSchluessel s;
            if (!HoleSchluessel(k.ctx(), id, false, s)) {
                Wirf(OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
            }
            empfaenger.Dazu(s.Uebergib());
        }
        if (unterschreiben) {
            GpgSchluessel s;
            if (!HoleSchluessel(k.ctx(), art.unterzeichner, true, s) ||
                gpgme_signers_add(k.ctx(), s.s()) != 0) {
                Wirf(OpenPgpFehlerArt::KeinGeheimerSchluessel);
            }
        }
        Daten ein(klartext);
        MarkiereGeheim(ein.d());
        Daten aus;
        auto flags = symmetrisch ? GPGME_ENCRYPT_SYMMETRIC : gpgme_encrypt_flags_t{};
        auto* an = art.empfaenger.empty() ? nullptr : empfaenger.Feld();
        const auto fehler = unterschreiben
                                ? gpgme_op_encrypt_sign(k.ctx(), an, flags, ein.d(), aus.d())
                                : gpgme_op_encrypt(k.ctx(), an, flags, ein.d(), aus.d());
        passphrasen.WirfFehlerDerQuelle();
        if (passphrasen.Abgebrochen()) {
            Wirf(OpenPgpFehlerArt::Abgebrochen);
        }
        if (fehler) {
            const auto fehlerArt = Deute(fehler, k, false);
            if (fehlerArt == OpenPgpFehlerArt::FalschePassphrase && versuch < Versuche &&
                passphrasen.Gefragt()) {
                passphrasen.Falsch();
                continue;
            }
            Wirf(fehlerArt, Text(fehler));
        }
        return aus.Nimm();
    }
}

} // namespace velmora
