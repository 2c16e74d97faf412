#include "core/analyse/Woerterbuch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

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

} // namespace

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
    std::ifstream datei(liste, std::ios::binary);
    if (!datei) {
        return gefunden;
    }
    // The lists are a few megabytes; one read and a pass over the lines beats building a set.
    const std::string inhalt((std::istreambuf_iterator<char>(datei)), {});
    std::size_t laengste = 0;
    for (const std::string& w : woerter) {
        laengste = std::max(laengste, w.size());
    }
    std::vector<bool> laenge(laengste + 1, false);
    for (const std::string& w : woerter) {
        laenge[w.size()] = true;
    }
    std::string gross;
    std::size_t anfang = 0;
    while (anfang < inhalt.size()) {
        std::size_t ende = inhalt.find('\n', anfang);
        if (ende == std::string::npos) {
            ende = inhalt.size();
        }
        std::string_view zeile(inhalt.data() + anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') {
            zeile.remove_suffix(1);
        }
        if (zeile.size() > laengste || !laenge[zeile.size()]) {
            continue;
        }
        gross.assign(zeile);
        for (char& c : gross) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        for (std::size_t i = 0; i < woerter.size(); ++i) {
            if (!gefunden[i] && woerter[i] == gross) {
                gefunden[i] = true;
            }
        }
    }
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
