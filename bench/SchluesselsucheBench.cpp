// Success rates of the key search on real prose, for bench/find-key-bench.sh.
//
//   velmora_bench_findkey TEXT de|en NAME SEED KEYS LENGTH... [--words LIST]
//
// TEXT is Windows-1252 prose. For every LENGTH, KEYS times: a random stretch of TEXT, a
// random key word of 1 to 10 letters and a random key letter, encrypted by the cipher; a
// success is a key reported as found that decrypts the whole stretch exactly. With --words,
// also KEYS key words drawn from the word list LIST at the first LENGTH, counting how often
// the key word reported is the one that encrypted.
#include "core/analyse/Schluesselsuche.h"
#include "core/analyse/Woerterbuch.h"
#include "core/cipher/SichereChiffre.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::analyse;

namespace {

constexpr std::array<Sprache, 2> BeideSprachen{Sprache::Deutsch, Sprache::Englisch};

std::string Lies(const char* pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) {
        std::fprintf(stderr, "cannot read %s\n", pfad);
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(datei), {}};
}

struct Versuch
{
    bool gefunden = false;
    bool exakt = false;
    Fund fund;
};

Versuch Pruefe(const std::string& klar, const std::string& wort, char buchstabe)
{
    Schluessel schluessel;
    const std::string geheim = VerschluesseleSicher(schluessel, klar, wort, buchstabe);
    Versuch v;
    v.fund = SucheSchluessel(geheim, BeideSprachen);
    v.gefunden = v.fund.Ergebnis == Ausgang::Gefunden;
    // Key letter "A" and key word = the shifts decrypt like every equivalent key.
    std::string gefundenesWort;
    for (std::size_t i = 0; i + 1 < v.fund.Verschiebungen.size(); ++i) {
        gefundenesWort += static_cast<char>('A' + v.fund.Verschiebungen[i]);
    }
    v.exakt = !gefundenesWort.empty() &&
              EntschluesseleSicher(schluessel, geheim, gefundenesWort, 'A') == klar;
    return v;
}

std::vector<std::string> Woerter(const char* liste)
{
    std::vector<std::string> woerter;
    std::ifstream datei(liste);
    std::string zeile;
    while (std::getline(datei, zeile)) {
        bool nurBuchstaben = !zeile.empty() && zeile.size() <= MaxSchluesselwort;
        for (char& c : zeile) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            nurBuchstaben = nurBuchstaben && c >= 'A' && c <= 'Z';
        }
        if (nurBuchstaben) {
            woerter.push_back(zeile);
        }
    }
    return woerter;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> argumente(argv + 1, argv + argc);
    std::string liste;
    if (argumente.size() >= 2 && argumente[argumente.size() - 2] == "--words") {
        liste = argumente.back();
        argumente.resize(argumente.size() - 2);
    }
    if (argumente.size() < 6) {
        std::fputs("usage: velmora_bench_findkey TEXT de|en NAME SEED KEYS LENGTH... "
                   "[--words LIST]\n",
                   stderr);
        return 2;
    }
    const std::string text = Lies(argumente[0].c_str());
    const Sprache sprache = argumente[1] == "de" ? Sprache::Deutsch : Sprache::Englisch;
    const std::string& name = argumente[2];
    std::mt19937_64 zufall(std::stoull(argumente[3]));
    const int versuche = std::stoi(argumente[4]);
    std::vector<std::size_t> laengen;
    for (std::size_t i = 5; i < argumente.size(); ++i) {
        laengen.push_back(std::stoul(argumente[i]));
    }

    std::uniform_int_distribution<int> wortLaenge(1, static_cast<int>(MaxSchluesselwort));
    std::uniform_int_distribution<int> buchstabe(0, 25);
    const auto Ausschnitt = [&](std::size_t laenge) {
        std::uniform_int_distribution<std::size_t> anfang(0, text.size() - laenge);
        return text.substr(anfang(zufall), laenge);
    };

    for (const std::size_t laenge : laengen) {
        if (text.size() < laenge) {
            std::fprintf(stderr, "%s: text shorter than %zu bytes\n", name.c_str(), laenge);
            return 2;
        }
        int erfolg = 0;
        int falsch = 0;
        int unsicher = 0;
        int unsicherExakt = 0;
        std::array<int, MaxSchluesselwort + 1> fehlerJeLaenge{};
        for (int v = 0; v < versuche; ++v) {
            const std::string klar = Ausschnitt(laenge);
            std::string wort(static_cast<std::size_t>(wortLaenge(zufall)), 'A');
            for (char& c : wort) {
                c = static_cast<char>('A' + buchstabe(zufall));
            }
            const Versuch ergebnis = Pruefe(klar, wort, static_cast<char>('A' + buchstabe(zufall)));
            if (ergebnis.gefunden && ergebnis.exakt) {
                ++erfolg;
            } else {
                ++fehlerJeLaenge[wort.size()];
                ++(ergebnis.gefunden ? falsch : unsicher);
                unsicherExakt += !ergebnis.gefunden && ergebnis.exakt ? 1 : 0;
            }
        }
        std::printf("%-14s %5zu chars, %d random keys: exact %6.2f %%   reported but wrong %d   "
                    "no confident key %d (best guess exact %d)   misses by key word length 1..10:",
                    name.c_str(), laenge, versuche, 100.0 * erfolg / versuche, falsch, unsicher,
                    unsicherExakt);
        for (std::size_t l = 1; l <= MaxSchluesselwort; ++l) {
            std::printf(" %d", fehlerJeLaenge[l]);
        }
        std::printf("\n");
    }

    if (!liste.empty()) {
        const std::vector<std::string> woerter = Woerter(liste.c_str());
        std::uniform_int_distribution<std::size_t> welches(0, woerter.size() - 1);
        std::vector<std::string> listen = Woerterlisten(sprache);
        const auto andere =
            Woerterlisten(sprache == Sprache::Deutsch ? Sprache::Englisch : Sprache::Deutsch);
        listen.insert(listen.end(), andere.begin(), andere.end());
        const std::size_t laenge = laengen.front();
        int gleich = 0;
        int gefunden = 0;
        std::array<int, MaxSchluesselwort + 1> jeLaenge{};
        std::array<int, MaxSchluesselwort + 1> gleichJeLaenge{};
        for (int v = 0; v < versuche; ++v) {
            const std::string klar = Ausschnitt(laenge);
            const std::string& wort = woerter[welches(zufall)];
            const char b = static_cast<char>('A' + buchstabe(zufall));
            const Versuch ergebnis = Pruefe(klar, wort, b);
            ++jeLaenge[wort.size()];
            if (!ergebnis.gefunden || !ergebnis.exakt) {
                continue;
            }
            ++gefunden;
            const Schluesselwahl wahl = WaehleSchluesselwort(ergebnis.fund.Verschiebungen,
                                                             ergebnis.fund.Textsprache, listen);
            if (wahl.Schluesselwort == wort && wahl.Buchstabe == b) {
                ++gleich;
                ++gleichJeLaenge[wort.size()];
            }
        }
        std::printf("%-14s %5zu chars, %d key words from %s: key found %d, the original key word "
                    "and letter %6.2f %%   by key word length 1..10 (same/drawn):",
                    name.c_str(), laenge, versuche, liste.c_str(), gefunden,
                    100.0 * gleich / versuche);
        for (std::size_t l = 1; l <= MaxSchluesselwort; ++l) {
            std::printf(" %d/%d", gleichJeLaenge[l], jeLaenge[l]);
        }
        std::printf("\n");
    }
    return 0;
}
