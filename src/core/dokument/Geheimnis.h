#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A secret, such as a passphrase, in memory locked against swapping and left out of core
// dumps, wiped when it goes. While any Geheimnis with content exists the process makes no
// core dump at all and cannot be attached to (PR_SET_DUMPABLE 0, RLIMIT_CORE 0): a crash
// would otherwise write the passphrase and the plaintext beside it to disk. Both are
// restored when the last one goes. Where the system refuses to lock memory (RLIMIT_MEMLOCK
// spent, no right to raise it) the secret is still kept, out of dumps, and says so.
class Geheimnis
{
public:
    Geheimnis() = default;
    explicit Geheimnis(std::string_view text);
    Geheimnis(Geheimnis&& anderes) noexcept;
    Geheimnis& operator=(Geheimnis&& anderes) noexcept;
    Geheimnis(const Geheimnis&) = delete;
    Geheimnis& operator=(const Geheimnis&) = delete;
    ~Geheimnis();

    std::string_view Text() const { return {m_Daten, m_Laenge}; }
    bool Leer() const { return m_Laenge == 0; }
    // Whether its memory is locked against swapping: only such a secret may be kept for long.
    bool Gesperrt() const { return m_Gesperrt; }
    // Wipes it now.
    void Leere();
    // In time that does not depend on where the two differ: for a passphrase and its
    // confirmation.
    bool GleichWie(const Geheimnis& anderes) const;

private:
    char* m_Daten = nullptr;
    std::size_t m_Laenge = 0;
    std::size_t m_Platz = 0;
    bool m_Gesperrt = false;
};

// Wipes every byte a plaintext buffer holds, up to its capacity, and frees it.
void WischeAus(std::string& puffer);

} // namespace velmora
