#pragma once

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

    // Protected by a passphrase alone, as a new OpenPGP file is.
    static OpenPgpArt MitPassphrase(bool gepanzert) { return {gepanzert, true, {}}; }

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

struct OpenPgpKlartext
{
    std::string bytes;
    OpenPgpArt art;
};

// Decrypts through GnuPG; a passphrase is asked by gpg-agent's own dialog, never here.
// Throws OpenPgpFehler.
OpenPgpKlartext EntschluesseleOpenPgp(std::string_view bytes);

// Encrypts as art says: to its recipients, with a passphrase (AES-256 and GnuPG's other
// defaults), or both; armoured if art is. Throws OpenPgpFehler.
std::string VerschluesseleOpenPgp(std::string_view klartext, const OpenPgpArt& art);

} // namespace velmora
