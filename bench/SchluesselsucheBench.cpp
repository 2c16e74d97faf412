// Success rates of the key search on real prose, for bench/find-key-bench.sh.
//
//   velmora_bench_findkey TEXT de|en NAME SEED KEYS LENGTH... [--words LIST] [--foreign]
//                         [--letters-only] [--dump DIR]
//
// TEXT is Windows-1252 prose. For every LENGTH, KEYS times: a random stretch of TEXT, a
// random key word of 1 to 10 letters and a random key letter, encrypted by the cipher; a
// success is a key reported as found that decrypts the whole stretch exactly, a wrong report
// a key reported as found that does not. With --words, the same at every LENGTH with key
// words of 3 to 10 letters drawn from the word list LIST, counting as well how often the key
// word reported is the one that encrypted. The search reads the installed word lists of both
// languages, as velmora-cli does. With --foreign, also KEYS texts at every LENGTH that no key of
// ours made: stretches of TEXT with every letter drawn at random, and stretches enciphered by
// a Vigenère square of 2 to 11 random shifts, which shifts the last slot too. A key reported
// for them is wrong unless the square's last shift happens to be 0; each is listed with the kind
// of text (a square with its period), how sure the search was and which step reported it.
// With --letters-only, TEXT is first reduced to its letters in upper case (umlauts as AE, OE,
// UE, ß as SS), as the classic breakers of the Vigenère cipher take their input, and LENGTH
// counts letters. With --dump DIR, every random-key try is written to DIR as N.cry (the
// ciphertext), N.txt (the plain text) and one line in DIR/ours.tsv (length, key word length,
// outcome and whether the best guess was exact), so that another breaker can be run on the same
// texts. Each length also gets a line per period (2 to 11): which key lengths the search misses.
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
#include <utility>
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

Versuch Pruefe(const std::string& klar, const std::string& wort, char buchstabe,
               const Wortschatz& wortschatz, std::string* geheimtext = nullptr)
{
    Schluessel schluessel;
    const std::string geheim = VerschluesseleSicher(schluessel, klar, wort, buchstabe);
    if (geheimtext != nullptr) {
        *geheimtext = geheim;
    }
    Versuch v;
    v.fund = SucheSchluessel(geheim, BeideSprachen, [&] { return &wortschatz; });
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
        bool nurBuchstaben = zeile.size() >= 3 && zeile.size() <= MaxSchluesselwort;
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

// One line of figures for one length and one kind of key.
struct Zaehler
{
    int versuche = 0;
    int erfolg = 0;
    std::array<int, MaxSchluesselwort + 1> versucheJeLaenge{};
    std::array<int, MaxSchluesselwort + 1> erfolgJeLaenge{};
    int falsch = 0;
    int unsicher = 0;
    int unsicherExakt = 0;
    int vertieft = 0;
    int dritter = 0;
    int wortGleich = 0;
    std::array<int, MaxSchluesselwort + 1> fehlerJeLaenge{};
    // how sure the search was of each wrong key reported, and which step reported it
    std::vector<std::pair<double, int>> falschSicher;

    void Zaehle(const Versuch& v, std::size_t wortLaenge)
    {
        ++versuche;
        ++versucheJeLaenge[wortLaenge];
        vertieft += v.fund.Vertieft ? 1 : 0;
        dritter += v.fund.Schritt == 3 ? 1 : 0;
        if (v.gefunden && v.exakt) {
            ++erfolg;
            ++erfolgJeLaenge[wortLaenge];
            return;
        }
        ++fehlerJeLaenge[wortLaenge];
        ++(v.gefunden ? falsch : unsicher);
        if (v.gefunden) {
            falschSicher.push_back({v.fund.Sicherheit, v.fund.Schritt});
        }
        unsicherExakt += !v.gefunden && v.exakt ? 1 : 0;
    }

    void Drucke(const std::string& name, std::size_t laenge, const char* art, bool woerter) const
    {
        std::printf("%-14s %5zu chars, %d %s: exact %6.2f %%   reported but wrong %d (%.2f %%)   "
                    "no confident key %d (best guess exact %d)   best guess exact overall %6.2f %%"
                    "   second step %d   third step %d",
                    name.c_str(), laenge, versuche, art, 100.0 * erfolg / versuche, falsch,
                    100.0 * falsch / versuche, unsicher, unsicherExakt,
                    100.0 * (erfolg + unsicherExakt) / versuche, vertieft, dritter);
        if (woerter) {
            std::printf("   the original key word and letter %6.2f %%",
                        100.0 * wortGleich / versuche);
        }
        std::printf("   misses by key word length 1..10:");
        for (std::size_t l = 1; l <= MaxSchluesselwort; ++l) {
            std::printf(" %d", fehlerJeLaenge[l]);
        }
        if (!falschSicher.empty()) {
            std::printf("   wrong keys reported at certainty");
            for (const auto& [sicherheit, schritt] : falschSicher) {
                std::printf(" %.4f (step %d)", sicherheit, schritt);
            }
        }
        std::printf("\n%-14s %5zu chars, %s, exact by period 2..11:", name.c_str(), laenge, art);
        for (std::size_t l = 1; l <= MaxSchluesselwort; ++l) {
            if (versucheJeLaenge[l] == 0) {
                std::printf("  -");
            } else {
                std::printf(" %5.1f", 100.0 * erfolgJeLaenge[l] / versucheJeLaenge[l]);
            }
        }
        std::printf("  (tries");
        for (std::size_t l = 1; l <= MaxSchluesselwort; ++l) {
            std::printf(" %d", versucheJeLaenge[l]);
        }
        std::printf(")\n");
        std::fflush(stdout);
    }
};

// The letters of a Windows-1252 text in upper case, umlauts and ß spelt out.
std::string NurBuchstaben(const std::string& text)
{
    std::string aus;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') {
            aus += static_cast<char>(b - 'a' + 'A');
        } else if (b >= 'A' && b <= 'Z') {
            aus += c;
        } else if (b == 0xE4 || b == 0xC4) {
            aus += "AE";
        } else if (b == 0xF6 || b == 0xD6) {
            aus += "OE";
        } else if (b == 0xFC || b == 0xDC) {
            aus += "UE";
        } else if (b == 0xDF) {
            aus += "SS";
        }
    }
    return aus;
}

void SchreibeDatei(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream datei(pfad, std::ios::binary);
    datei << inhalt;
    if (!datei) {
        std::fprintf(stderr, "cannot write %s\n", pfad.c_str());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> argumente(argv + 1, argv + argc);
    std::string ablage;
    if (argumente.size() >= 2 && argumente[argumente.size() - 2] == "--dump") {
        ablage = argumente.back();
        argumente.resize(argumente.size() - 2);
    }
    const bool nurBuchstaben = !argumente.empty() && argumente.back() == "--letters-only";
    if (nurBuchstaben) {
        argumente.pop_back();
    }
    const bool fremde = !argumente.empty() && argumente.back() == "--foreign";
    if (fremde) {
        argumente.pop_back();
    }
    std::string liste;
    if (argumente.size() >= 2 && argumente[argumente.size() - 2] == "--words") {
        liste = argumente.back();
        argumente.resize(argumente.size() - 2);
    }
    if (argumente.size() < 6) {
        std::fputs("usage: velmora_bench_findkey TEXT de|en NAME SEED KEYS LENGTH... "
                   "[--words LIST] [--foreign] [--letters-only] [--dump DIR]\n",
                   stderr);
        return 2;
    }
    const std::string text =
        nurBuchstaben ? NurBuchstaben(Lies(argumente[0].c_str())) : Lies(argumente[0].c_str());
    std::FILE* unsere = nullptr;
    if (!ablage.empty()) {
        unsere = std::fopen((ablage + "/ours.tsv").c_str(), "w");
        if (unsere == nullptr) {
            std::fprintf(stderr, "cannot write %s/ours.tsv\n", ablage.c_str());
            return 2;
        }
    }
    int abgelegt = 0;
    const Sprache sprache = argumente[1] == "de" ? Sprache::Deutsch : Sprache::Englisch;
    const std::string& name = argumente[2];
    std::mt19937_64 zufall(std::stoull(argumente[3]));
    const int versuche = std::stoi(argumente[4]);
    std::vector<std::size_t> laengen;
    for (std::size_t i = 5; i < argumente.size(); ++i) {
        laengen.push_back(std::stoul(argumente[i]));
    }

    std::vector<std::string> listen = Woerterlisten(sprache);
    const auto andere =
        Woerterlisten(sprache == Sprache::Deutsch ? Sprache::Englisch : Sprache::Deutsch);
    listen.insert(listen.end(), andere.begin(), andere.end());
    const Wortschatz wortschatz = Wortschatz::Lies(listen);
    const std::vector<std::string> woerter =
        liste.empty() ? std::vector<std::string>{} : Woerter(liste.c_str());
    if (!liste.empty() && woerter.empty()) {
        std::fprintf(stderr, "%s holds no key words\n", liste.c_str());
        return 2;
    }

    std::uniform_int_distribution<int> wortLaenge(1, static_cast<int>(MaxSchluesselwort));
    std::uniform_int_distribution<int> buchstabe(0, 25);
    std::uniform_int_distribution<std::size_t> welches(0, woerter.empty() ? 0 : woerter.size() - 1);
    const auto Ausschnitt = [&](std::size_t laenge) {
        std::uniform_int_distribution<std::size_t> anfang(0, text.size() - laenge);
        return text.substr(anfang(zufall), laenge);
    };

    for (const std::size_t laenge : laengen) {
        if (text.size() < laenge) {
            std::fprintf(stderr, "%s: text shorter than %zu bytes\n", name.c_str(), laenge);
            return 2;
        }
        Zaehler zufallsSchluessel;
        for (int v = 0; v < versuche; ++v) {
            const std::string klar = Ausschnitt(laenge);
            std::string wort(static_cast<std::size_t>(wortLaenge(zufall)), 'A');
            for (char& c : wort) {
                c = static_cast<char>('A' + buchstabe(zufall));
            }
            const char b = static_cast<char>('A' + buchstabe(zufall));
            std::string geheim;
            const Versuch ergebnis = Pruefe(klar, wort, b, wortschatz, &geheim);
            zufallsSchluessel.Zaehle(ergebnis, wort.size());
            if (unsere != nullptr) {
                const std::string stamm = ablage + "/" + std::to_string(abgelegt);
                SchreibeDatei(stamm + ".cry", geheim);
                SchreibeDatei(stamm + ".txt", klar);
                std::fprintf(unsere, "%d\t%zu\t%zu\t%s\t%d\n", abgelegt, laenge, wort.size(),
                             ergebnis.gefunden ? "found" : "unsure", ergebnis.exakt ? 1 : 0);
                ++abgelegt;
            }
        }
        zufallsSchluessel.Drucke(name, laenge, "random keys", false);
        if (woerter.empty()) {
            continue;
        }
        Zaehler wortSchluessel;
        for (int v = 0; v < versuche; ++v) {
            const std::string klar = Ausschnitt(laenge);
            const std::string& wort = woerter[welches(zufall)];
            const char b = static_cast<char>('A' + buchstabe(zufall));
            const Versuch ergebnis = Pruefe(klar, wort, b, wortschatz);
            wortSchluessel.Zaehle(ergebnis, wort.size());
            if (ergebnis.gefunden && ergebnis.exakt) {
                const Schluesselwahl wahl = WaehleSchluesselwort(ergebnis.fund.Verschiebungen,
                                                                 ergebnis.fund.Textsprache, listen);
                wortSchluessel.wortGleich += wahl.Schluesselwort == wort && wahl.Buchstabe == b;
            }
        }
        wortSchluessel.Drucke(name, laenge, "word keys", true);
    }
    if (fremde) {
        // A stream of its own, so that the figures above stay as they were.
        std::mt19937_64 fremdZufall(std::stoull(argumente[3]) ^ 0x5eedU);
        std::uniform_int_distribution<int> periode(2, static_cast<int>(MaxSchluesselwort) + 1);
        std::uniform_int_distribution<int> verschiebung(0, 25);
        for (const std::size_t laenge : laengen) {
            int gewuerfelt = 0;
            int vigenere = 0;
            std::string berichte;
            for (int v = 0; v < versuche; ++v) {
                std::uniform_int_distribution<std::size_t> anfang(0, text.size() - laenge);
                std::string t = text.substr(anfang(fremdZufall), laenge);
                const bool wuerfeln = v % 2 == 0;
                std::vector<int> schiebe(static_cast<std::size_t>(periode(fremdZufall)));
                for (int& k : schiebe) {
                    k = verschiebung(fremdZufall);
                }
                for (std::size_t i = 0; i < t.size(); ++i) {
                    const auto c = static_cast<unsigned char>(t[i]);
                    if (Klasse(c) >= Buchstaben) {
                        continue;
                    }
                    const int basis = c <= 'Z' ? 'A' : 'a';
                    const int neu = wuerfeln ? verschiebung(fremdZufall)
                                             : (c - basis + schiebe[i % schiebe.size()]) % 26;
                    t[i] = static_cast<char>(basis + neu);
                }
                const Fund fund = SucheSchluessel(t, BeideSprachen, [&] { return &wortschatz; });
                // A square whose last shift is 0 is a key of ours: found right is no fault.
                bool richtig = !wuerfeln && fund.Ergebnis == Ausgang::Gefunden;
                for (std::size_t i = 0; richtig && i < t.size(); ++i) {
                    if (Klasse(static_cast<unsigned char>(t[i])) < Buchstaben) {
                        richtig = fund.Verschiebungen[i % fund.Verschiebungen.size()] ==
                                  schiebe[i % schiebe.size()];
                    }
                }
                if (fund.Ergebnis == Ausgang::Gefunden && !richtig) {
                    ++(wuerfeln ? gewuerfelt : vigenere);
                    const std::string art =
                        wuerfeln ? "random" : "Vigenère/" + std::to_string(schiebe.size());
                    char bericht[96];
                    std::snprintf(bericht, sizeof bericht, " %s %.4f (step %d)", art.c_str(),
                                  fund.Sicherheit, fund.Schritt);
                    berichte += bericht;
                }
            }
            std::printf("%-14s %5zu chars, %d foreign texts: wrong key reported %d (%.2f %%): "
                        "random letters %d of %d, Vigenère %d of %d%s%s\n",
                        name.c_str(), laenge, versuche, gewuerfelt + vigenere,
                        100.0 * (gewuerfelt + vigenere) / versuche, gewuerfelt, (versuche + 1) / 2,
                        vigenere, versuche / 2,
                        berichte.empty() ? "" : "   reported:", berichte.c_str());
            std::fflush(stdout);
        }
    }
    if (unsere != nullptr) {
        std::fclose(unsere);
    }
    return 0;
}
