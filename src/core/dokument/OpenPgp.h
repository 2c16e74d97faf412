#pragma once

#include "core/dokument/Geheimnis.h"
#include "core/dokument/Grenzen.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How an OpenPGP message was made, so that a save can make it again the same way.
struct OpenPgpArt
{
    // ASCII armour ("-----BEGIN PGP MESSAGE-----") instead of binary packets.
    bool gepanzert = false;
    // A passphrase opens it (symmetric encryption).
    bool mitPassphrase = false;
    // The recipients' keys: the fingerprint of each key the keyring holds, else the key ID
    // that the message names.
    std::vector<std::string> empfaenger;
    // The fingerprint of the primary key that signed it; empty: not signed.
    std::string unterzeichner;

    // Protected by a passphrase alone, as a new OpenPGP file is.
    static OpenPgpArt MitPassphrase(bool gepanzert) { return {gepanzert, true, {}, {}}; }

    friend bool operator==(const OpenPgpArt&, const OpenPgpArt&) = default;
};

enum class OpenPgpFehlerArt {
    FalschePassphrase,
    KeinGeheimerSchluessel,
    // Damaged, truncated, or its integrity check failed.
    Beschaedigt,
    KeinGnuPG,
    // gpg-agent or its passphrase dialog (pinentry) cannot be started.
    KeinAgent,
    // The user closed the passphrase dialog: the command ends silently.
    Abgebrochen,
    // A recipient's public key is missing from the keyring or may not be used.
    EmpfaengerUnbrauchbar,
    Sonstiges,
};

// A failed OpenPGP operation; what() is the German message for the user, in UTF-8.
class OpenPgpFehler : public std::runtime_error
{
public:
    OpenPgpFehler(OpenPgpFehlerArt art, const std::string& meldung)
        : std::runtime_error(meldung), m_Art(art)
    {
    }
    OpenPgpFehlerArt Art() const noexcept { return m_Art; }

private:
    OpenPgpFehlerArt m_Art;
};

// The German message for a failure; GnuPG's own words are added for Sonstiges.
std::string OpenPgpMeldung(OpenPgpFehlerArt art, std::string_view gnupg = {});

// Whether bytes are an encrypted OpenPGP message, binary or armoured, that GnuPG can be
// asked to open. A damaged or truncated message still counts when its start is whole, so
// that it is reported rather than shown as text; a signed-only message, a key block or a
// text that merely quotes a message further down does not.
bool IstOpenPgp(std::string_view bytes);

// What GnuPG needs a passphrase for.
struct Passphrasenfrage
{
    // The file's name as the user knows it, UTF-8.
    std::string Datei;
    // Empty: the message's own passphrase. Else the user ID ("Name <mail>") of the secret
    // key whose passphrase gpg needs, or its key ID where the key has none.
    std::string Schluessel;
    // A new passphrase: the asker asks for it twice, entry and confirmation.
    bool Neu = false;
    // The one given before was wrong.
    bool Wiederholt = false;
};

// Asks the user; none when they cancel. Called on the thread that runs the GnuPG operation.
using Passphrasenquelle = std::function<std::optional<Geheimnis>(const Passphrasenfrage&)>;

struct Unterschrift
{
    // A good signature by a key the keyring holds.
    bool Gueltig = false;
    // The signer's user ID, UTF-8, or the key ID where the key is unknown.
    std::string Wer;
    std::string Fingerabdruck;
};

struct OpenPgpKlartext
{
    // The plaintext; WischeAus it when done.
    std::string bytes;
    OpenPgpArt art;
    std::optional<Unterschrift> unterschrift;
    // The message's passphrase where one opened it, so that a save need not ask again.
    Geheimnis passphrase;
};

// Decrypts through GnuPG in loopback mode: a passphrase gpg needs is asked through quelle,
// again with Wiederholt after a wrong one, up to three tries, then FalschePassphrase. The
// plaintext goes to a sink that stops past grenze bytes and stops gpg at once: throws
// DateiFehler(Fehlernummer::Ueberlauf) then, with memory kept small. Throws OpenPgpFehler
// otherwise (Abgebrochen when quelle returns none). gpg-agent caches no passphrase of the
// message, so every open asks and the passphrase comes back with the text.
OpenPgpKlartext EntschluesseleOpenPgp(std::string_view bytes, const std::string& datei,
                                      const Passphrasenquelle& quelle,
                                      std::size_t grenze = GroessteDatei);

// What keeps a save from encrypting for the recipients art names, in German for the user,
// naming each key ("verborgener Empfänger" for one the message hides; a missing, expired or
// untrusted key by its user ID or key ID). None where every recipient can be used.
std::optional<std::string> PruefeEmpfaenger(const OpenPgpArt& art);

// Whether the keyring holds the secret key that signed it (art.unterzeichner), able to sign.
bool KannUnterschreiben(const OpenPgpArt& art);

// Encrypts as art says: to its recipients, with a passphrase (AES-256 and GnuPG's other
// defaults), or both; armoured if art is; signed by art.unterzeichner where unterschreiben.
// The message's passphrase is the one the caller holds and is not asked; only where none is
// held is a new one asked through quelle (Neu), and then it is not kept. The signing key's
// passphrase, where it has one, is asked through quelle. gpg-agent caches nothing of the
// message's passphrase. Throws OpenPgpFehler.
std::string VerschluesseleOpenPgp(std::string_view klartext, const OpenPgpArt& art,
                                  const Geheimnis* passphrase, const std::string& datei,
                                  const Passphrasenquelle& quelle, bool unterschreiben = false);

} // namespace velmora
