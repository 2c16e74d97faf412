#include "core/dokument/Geheimnis.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace velmora {

namespace {

std::size_t Seite()
{
    static const std::size_t seite = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return seite;
}

// Locked pages for secrets, and the process's dump settings while one is held. Freed pages
// stay locked and mapped for the next secret, wiped, so that a program that opens and closes
// documents does not lock and unlock again and again.
class Tresor
{
public:
    static Tresor& Der()
    {
        // Never destroyed: a Geheimnis in a static may go after it.
        static Tresor* tresor = new Tresor;
        return *tresor;
    }

    char* Hole(std::size_t laenge, std::size_t& platz, bool& gesperrt)
    {
        platz = (laenge + Seite() - 1) / Seite() * Seite();
        std::lock_guard sperre(m_Sperre);
        char* daten = nullptr;
        if (platz == Seite() && !m_Frei.empty()) {
            // Only locked pages are kept for the next secret.
            daten = m_Frei.back();
            m_Frei.pop_back();
            gesperrt = true;
        } else {
            void* p =
                mmap(nullptr, platz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                throw std::bad_alloc();
            }
            madvise(p, platz, MADV_DONTDUMP);
            gesperrt = Sperre(p, platz);
            daten = static_cast<char*>(p);
        }
        if (m_Gehalten++ == 0) {
            SperreAbbilder();
        }
        return daten;
    }

    // daten must be wiped already.
    void Gib(char* daten, std::size_t platz, bool gesperrt)
    {
        std::lock_guard sperre(m_Sperre);
        if (gesperrt && platz == Seite() && m_Frei.size() < BehalteneSeiten) {
            m_Frei.push_back(daten);
        } else {
            if (gesperrt) {
                Munlock(daten, platz);
            }
            munmap(daten, platz);
        }
        if (--m_Gehalten == 0) {
            GibAbbilderFrei();
        }
    }

private:
    static constexpr std::size_t BehalteneSeiten = 8;

    // The system calls themselves: AddressSanitizer replaces mlock with a call that locks
    // nothing and reports success.
    static bool Mlock(void* p, std::size_t platz) { return syscall(SYS_mlock, p, platz) == 0; }
    static void Munlock(void* p, std::size_t platz) { syscall(SYS_munlock, p, platz); }

    // A soft RLIMIT_MEMLOCK below the hard one is raised once before giving up.
    static bool Sperre(void* p, std::size_t platz)
    {
        if (Mlock(p, platz)) {
            return true;
        }
        rlimit grenze{};
        if (getrlimit(RLIMIT_MEMLOCK, &grenze) != 0 || grenze.rlim_cur == grenze.rlim_max) {
            return false;
        }
        grenze.rlim_cur = grenze.rlim_max;
        return setrlimit(RLIMIT_MEMLOCK, &grenze) == 0 && Mlock(p, platz);
    }

    void SperreAbbilder()
    {
        m_Abbildbar = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        m_KernAlt = getrlimit(RLIMIT_CORE, &m_Kern) == 0;
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        if (m_KernAlt) {
            rlimit ohne = m_Kern;
            ohne.rlim_cur = 0;
            setrlimit(RLIMIT_CORE, &ohne);
        }
    }

    void GibAbbilderFrei()
    {
        if (m_KernAlt) {
            setrlimit(RLIMIT_CORE, &m_Kern);
        }
        if (m_Abbildbar > 0) {
            prctl(PR_SET_DUMPABLE, m_Abbildbar, 0, 0, 0);
        }
    }

    std::mutex m_Sperre;
    std::vector<char*> m_Frei;
    std::size_t m_Gehalten = 0;
    int m_Abbildbar = 1;
    bool m_KernAlt = false;
    rlimit m_Kern{};
};

} // namespace

Geheimnis::Geheimnis(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    m_Daten = Tresor::Der().Hole(text.size(), m_Platz, m_Gesperrt);
    std::memcpy(m_Daten, text.data(), text.size());
    m_Laenge = text.size();
}

Geheimnis::Geheimnis(Geheimnis&& anderes) noexcept
    : m_Daten(std::exchange(anderes.m_Daten, nullptr)),
      m_Laenge(std::exchange(anderes.m_Laenge, 0)), m_Platz(std::exchange(anderes.m_Platz, 0)),
      m_Gesperrt(std::exchange(anderes.m_Gesperrt, false))
{
}

Geheimnis& Geheimnis::operator=(Geheimnis&& anderes) noexcept
{
    if (this != &anderes) {
        Leere();
        m_Daten = std::exchange(anderes.m_Daten, nullptr);
        m_Laenge = std::exchange(anderes.m_Laenge, 0);
        m_Platz = std::exchange(anderes.m_Platz, 0);
        m_Gesperrt = std::exchange(anderes.m_Gesperrt, false);
    }
    return *this;
}

Geheimnis::~Geheimnis()
{
    Leere();
}

void Geheimnis::Leere()
{
    if (!m_Daten) {
        return;
    }
    explicit_bzero(m_Daten, m_Platz);
    Tresor::Der().Gib(m_Daten, m_Platz, m_Gesperrt);
    m_Daten = nullptr;
    m_Laenge = 0;
    m_Platz = 0;
    m_Gesperrt = false;
}

bool Geheimnis::GleichWie(const Geheimnis& anderes) const
{
    const auto a = Text();
    const auto b = anderes.Text();
    const std::size_t n = std::max(a.size(), b.size());
    volatile unsigned char unterschied = a.size() != b.size() ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        unterschied = unterschied | static_cast<unsigned char>(x ^ y);
    }
    return unterschied == 0;
}

void WischeAus(std::string& puffer)
{
    // data() of a string owns capacity() + 1 bytes, the terminator's place among them.
    explicit_bzero(puffer.data(), puffer.capacity() + 1);
    std::string().swap(puffer);
}

} // namespace velmora
