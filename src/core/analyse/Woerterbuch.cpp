#include "core/analyse/Woerterbuch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::analyse {

namespace {

// How a word reads to the model: the letter pairs, and the blanks around it.
double Wortwert(std::string_view wort, Sprache sprache)
{
    const Sprachmodell& m = Sprachmodell::Fuer(sprache);
    int vorher = Leerraum;
    double wert = 0;
    for (const char c : wort) {
        const int k = Klasse(static_cast<unsigned char>(c));
        wert += m.Paar(vorher, k);
        vorher = k;
    }
    return wert + m.Paar(vorher, Leerraum);
}

char Gross(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// wort is upper case already.
bool GleichOhneFall(std::string_view zeile, std::string_view wort)
{
    if (zeile.size() != wort.size()) {
        return false;
    }
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        if (Gross(zeile[i]) != wort[i]) {
            return false;
        }
    }
    return true;
}

// Calls pruefe with every line of text, the line break left out. The lines of a word list
// are a dozen bytes, too short for memchr to pay off; eight bytes at a time are looked at
// together, and the line breaks among them found by the bit trick for zero bytes.
template <typename F> void FuerJedeZeile(std::string_view text, F&& pruefe)
{
    constexpr std::uint64_t Umbrueche = 0x0A0A0A0A0A0A0A0AULL;
    constexpr std::uint64_t Sieben = 0x7F7F7F7F7F7F7F7FULL;
    std::size_t anfang = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t acht;
        std::memcpy(&acht, text.data() + i, 8);
        acht ^= Umbrueche;
        // The top bit of every byte that was a line break, and of no other byte.
        std::uint64_t treffer = ~(((acht & Sieben) + Sieben) | acht | Sieben);
        while (treffer != 0) {
            const std::size_t stelle = i + static_cast<std::size_t>(std::countr_zero(treffer)) / 8;
            pruefe(text.substr(anfang, stelle - anfang));
            anfang = stelle + 1;
            treffer &= treffer - 1;
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '\n') {
            pruefe(text.substr(anfang, i - anfang));
            anfang = i + 1;
        }
    }
    if (anfang < text.size()) {
        pruefe(text.substr(anfang));
    }
}

// The whole list is read once: mapping it in one go costs less than a fault a page.
#ifdef MAP_POPULATE
constexpr int Vorab = MAP_POPULATE;
#else
constexpr int Vorab = 0;
#endif

// A word list mapped into memory: the lists are megabytes, and the search is a single pass
// over their lines, so neither a copy nor a set of the words pays off. Empty if the file
// cannot be read.
class Abbild
{
public:
    explicit Abbild(const std::string& pfad)
    {
        const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        struct stat info
        {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* daten = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                                 MAP_PRIVATE | Vorab, fd, 0);
            if (daten != MAP_FAILED) {
                m_Daten = static_cast<const char*>(daten);
                m_Groesse = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~Abbild()
    {
        if (m_Daten != nullptr) {
            ::munmap(const_cast<char*>(m_Daten), m_Groesse);
        }
    }
    Abbild(const Abbild&) = delete;
    Abbild& operator=(const Abbild&) = delete;

    std::string_view Inhalt() const { return {m_Daten, m_Groesse}; }

private:
    const char* m_Daten = nullptr;
    std::size_t m_Groesse = 0;
};

// The distances of a key word's letters as one number: the length, then five bits a letter.
std::uint64_t Schluessel(std::span<const int> buchstaben)
{
    std::uint64_t n = buchstaben.size();
    for (const int b : buchstaben) {
        n = (n << 5) | static_cast<std::uint64_t>((b - buchstaben[0] + Buchstaben) % Buchstaben);
    }
    return n;
}

} // namespace

Wortschatz Wortschatz::Lies(std::span<const std::string> listen)
{
    // Every word as a number, its letters five bits each below its length: half a million
    // words are sorted and counted as numbers in a fraction of the time a set of strings takes.
    constexpr int LaengeBei = 5 * MaxSchluesselwort;
    std::vector<std::uint64_t> woerter;
    for (const std::string& liste : listen) {
        const Abbild abbild(liste);
        FuerJedeZeile(abbild.Inhalt(), [&](std::string_view zeile) {
            if (!zeile.empty() && zeile.back() == '\r') {
                zeile.remove_suffix(1);
            }
            if (zeile.empty() || zeile.size() > MaxSchluesselwort) {
                return;
            }
            std::uint64_t wort = 0;
            for (const char c : zeile) {
                const int b = Gross(c) - 'A';
                if (b < 0 || b >= Buchstaben) {
                    return;
                }
                wort = (wort << 5) | static_cast<std::uint64_t>(b);
            }
            woerter.push_back(wort | (static_cast<std::uint64_t>(zeile.size()) << LaengeBei));
        });
    }
    // A word in two lists, or in two spellings of case, counts once.
    std::sort(woerter.begin(), woerter.end());
    woerter.erase(std::unique(woerter.begin(), woerter.end()), woerter.end());

    Wortschatz w;
    std::vector<std::uint64_t> muster;
    muster.reserve(woerter.size());
    std::array<int, MaxSchluesselwort> buchstaben{};
    for (std::uint64_t wort : woerter) {
        const auto laenge = static_cast<std::size_t>(wort >> LaengeBei);
        for (std::size_t i = laenge; i-- > 0;) {
            buchstaben[i] = static_cast<int>(wort & 31);
            wort >>= 5;
        }
        ++w.m_Woerter[laenge];
        muster.push_back(Schluessel(std::span<const int>(buchstaben.data(), laenge)));
    }
    std::sort(muster.begin(), muster.end());
    for (std::size_t i = 0; i < muster.size();) {
        std::size_t j = i;
        while (j < muster.size() && muster[j] == muster[i]) {
            ++j;
        }
        w.m_Index.push_back({muster[i], static_cast<int>(j - i)});
        i = j;
    }

    // The patterns again, by length, from the index.
    for (const auto& [code, anzahl] : w.m_Index) {
        Muster m;
        std::uint64_t rest = code;
        std::array<unsigned char, MaxSchluesselwort> umgekehrt{};
        std::size_t n = 0;
        // The length sits above the letters; read letters until only it is left.
        for (std::size_t laenge = 1; laenge <= MaxSchluesselwort; ++laenge) {
            if ((code >> (5 * laenge)) == laenge) {
                n = laenge;
                break;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            umgekehrt[i] = static_cast<unsigned char>(rest & 31);
            rest >>= 5;
        }
        for (std::size_t i = 0; i < n; ++i) {
            m.abstand[i] = umgekehrt[n - 1 - i];
        }
        m.woerter = anzahl;
        w.m_Muster[n].push_back(m);
    }
    return w;
}

int Wortschatz::WoerterFuer(std::span<const int> verschiebungen) const
{
    if (verschiebungen.empty() || verschiebungen.size() > MaxSchluesselwort) {
        return 0;
    }
    const std::uint64_t gesucht = Schluessel(verschiebungen);
    const auto it =
        std::lower_bound(m_Index.begin(), m_Index.end(), gesucht,
                         [](const auto& eintrag, std::uint64_t c) { return eintrag.first < c; });
    return it == m_Index.end() || it->first != gesucht ? 0 : it->second;
}

std::vector<std::string> Woerterlisten(Sprache sprache)
{
    if (sprache == Sprache::Deutsch) {
        return {"/usr/share/dict/ngerman", "/usr/share/dict/ogerman", "/usr/share/dict/swiss"};
    }
    return {"/usr/share/dict/american-english", "/usr/share/dict/british-english"};
}

std::vector<bool> SucheWoerter(const std::string& liste, std::span<const std::string> woerter)
{
    std::vector<bool> gefunden(woerter.size(), false);
    // Most lines are passed over by their length or first letter before any comparison.
    std::size_t laengste = 0;
    std::array<std::vector<std::size_t>, Buchstaben> nachAnfang;
    for (std::size_t i = 0; i < woerter.size(); ++i) {
        if (!woerter[i].empty() && woerter[i][0] >= 'A' && woerter[i][0] <= 'Z') {
            nachAnfang[woerter[i][0] - 'A'].push_back(i);
            laengste = std::max(laengste, woerter[i].size());
        }
    }
    std::vector<bool> laenge(laengste + 1, false);
    for (const auto& liste : nachAnfang) {
        for (const std::size_t i : liste) {
            laenge[woerter[i].size()] = true;
        }
    }
    const auto Pruefe = [&](std::string_view zeile) {
        if (!zeile.empty() && zeile.back() == '\r') {
            zeile.remove_suffix(1);
        }
        if (zeile.empty() || zeile.size() > laengste || !laenge[zeile.size()]) {
            return;
        }
        const int erster = Gross(zeile[0]) - 'A';
        if (erster < 0 || erster >= Buchstaben) {
            return;
        }
        for (const std::size_t i : nachAnfang[erster]) {
            if (!gefunden[i] && GleichOhneFall(zeile, woerter[i])) {
                gefunden[i] = true;
            }
        }
    };
    const Abbild abbild(liste);
    FuerJedeZeile(abbild.Inhalt(), Pruefe);
    return gefunden;
}

Schluesselwahl WaehleSchluesselwort(std::span<const int> verschiebungen, Sprache sprache,
                                    std::span<const std::string> listen)
{
    // Key word letter = key letter + shift, for every slot but the last.
    const std::size_t laenge = verschiebungen.empty() ? 0 : verschiebungen.size() - 1;
    std::vector<std::string> woerter(Buchstaben, std::string(laenge, 'A'));
    for (int b = 0; b < Buchstaben; ++b) {
        for (std::size_t i = 0; i < laenge; ++i) {
            woerter[b][i] = static_cast<char>('A' + (b + verschiebungen[i]) % Buchstaben);
        }
    }
    for (const std::string& liste : listen) {
        const std::vector<bool> gefunden = SucheWoerter(liste, woerter);
        int beste = -1;
        for (int b = 0; b < Buchstaben; ++b) {
            if (!gefunden[b]) {
                continue;
            }
            // The letter the program starts with wins; then the spelling that reads best.
            if (beste < 0 || (beste != 0 && (b == 0 || Wortwert(woerter[b], sprache) >
                                                           Wortwert(woerter[beste], sprache)))) {
                beste = b;
            }
        }
        if (beste >= 0) {
            return {woerter[beste], static_cast<char>('A' + beste), true};
        }
    }
    return {woerter[0], 'A', false};
}

} // namespace velmora::analyse
