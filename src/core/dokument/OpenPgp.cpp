#include "core/dokument/OpenPgp.h"

// GpgME's C interface rather than GpgME++: gpg reports a missing agent or passphrase dialog
// only in a status line ("ERROR get_passphrase 77") and lets the operation end as
// "cancelled", and GpgME++ 1.18 gives no way to read status lines.
#include <gpgme.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>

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
        // The passphrase dialog speaks the user's language.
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

class Kontext
{
public:
    Kontext()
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
    }
    ~Kontext() { gpgme_release(m_Ctx); }
    Kontext(const Kontext&) = delete;
    Kontext& operator=(const Kontext&) = delete;

    gpgme_ctx_t ctx() const { return m_Ctx; }

    // Whether gpg said that the agent or its passphrase dialog failed, as opposed to the
    // user closing the dialog.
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

    // The bytes written into it; GpgME's buffer is wiped before it is freed, since it may
    // hold a plaintext.
    std::string Nimm()
    {
        std::size_t n = 0;
        char* p = gpgme_data_release_and_get_mem(m_D, &n);
        m_D = nullptr;
        std::string bytes(p ? p : "", p ? n : 0);
        if (p) {
            volatile char* v = p;
            for (std::size_t i = 0; i < n; ++i) {
                v[i] = 0;
            }
            gpgme_free(p);
        }
        return bytes;
    }

private:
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

// The primary key's fingerprint for a key ID the message names, if the keyring has it.
std::string Fingerabdruck(const char* schluesselId)
{
    Kontext k;
    gpgme_key_t schluessel = nullptr;
    if (gpgme_get_key(k.ctx(), schluesselId, &schluessel, 0) != 0 || !schluessel) {
        return schluesselId;
    }
    std::string fpr = schluessel->fpr ? schluessel->fpr : schluesselId;
    gpgme_key_unref(schluessel);
    return fpr;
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
        return "Der GnuPG-Agent oder sein Dialog für die Passphrase (pinentry) lässt sich "
               "nicht starten. Installieren Sie die Pakete \u201Egpg-agent\u201C und "
               "\u201Epinentry-qt\u201C.";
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

OpenPgpKlartext EntschluesseleOpenPgp(std::string_view bytes)
{
    OpenPgpArt art;
    if (const auto r = LeseRuestung(bytes)) {
        art.gepanzert = true;
        if (const auto aufbau = PruefePakete(r->pakete)) {
            art.mitPassphrase = aufbau->mitPassphrase;
        }
    } else if (const auto aufbau = PruefePakete(bytes)) {
        art.mitPassphrase = aufbau->mitPassphrase;
    }

    Kontext k;
    Daten ein(bytes);
    Daten aus;
    const auto fehler = gpgme_op_decrypt(k.ctx(), ein.d(), aus.d());
    std::string klartext = aus.Nimm();
    if (fehler) {
        Wirf(Deute(fehler, k, true), Text(fehler));
    }
    if (const auto ergebnis = gpgme_op_decrypt_result(k.ctx())) {
        for (auto* e = ergebnis->recipients; e; e = e->next) {
            if (e->keyid) {
                art.empfaenger.push_back(Fingerabdruck(e->keyid));
            }
        }
    }
    return {std::move(klartext), std::move(art)};
}

std::string VerschluesseleOpenPgp(std::string_view klartext, const OpenPgpArt& art)
{
    Kontext k;
    gpgme_set_armor(k.ctx(), art.gepanzert ? 1 : 0);
    Schluesselliste empfaenger;
    for (const auto& id : art.empfaenger) {
        gpgme_key_t s = nullptr;
        if (gpgme_get_key(k.ctx(), id.c_str(), &s, 0) != 0 || !s) {
            Wirf(OpenPgpFehlerArt::EmpfaengerUnbrauchbar);
        }
        empfaenger.Dazu(s);
    }
    Daten ein(klartext);
    Daten aus;
    gpgme_error_t fehler = 0;
    if (art.empfaenger.empty()) {
        fehler = gpgme_op_encrypt(k.ctx(), nullptr, gpgme_encrypt_flags_t{}, ein.d(), aus.d());
    } else {
        const auto flags = art.mitPassphrase ? GPGME_ENCRYPT_SYMMETRIC : gpgme_encrypt_flags_t{};
        fehler = gpgme_op_encrypt(k.ctx(), empfaenger.Feld(), flags, ein.d(), aus.d());
    }
    if (fehler) {
        Wirf(Deute(fehler, k, false), Text(fehler));
    }
    return aus.Nimm();
}

} // namespace velmora
