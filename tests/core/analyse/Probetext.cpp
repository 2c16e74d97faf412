#include "Probetext.h"

#include "core/analyse/Woerterbuch.h"

#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

// A line of the UTF-8 list as Windows-1252, if it is a word of letters only (umlauts and
// accented letters included); empty for anything else (apostrophes, digits, other scripts).
std::string AlsWort(const std::string& zeile)
{
    std::string wort;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        const auto c = static_cast<unsigned char>(zeile[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            wort += static_cast<char>(c);
        } else if ((c == 0xC3) && i + 1 < zeile.size()) {
            const auto folge = static_cast<unsigned char>(zeile[++i]);
            const int zeichen = 0xC0 + (folge & 0x3F);
            // À to ÿ without × and ÷
            if (zeichen == 0xD7 || zeichen == 0xF7) {
                return {};
            }
            wort += static_cast<char>(zeichen);
        } else {
            return {};
        }
    }
    return wort;
}

const std::vector<std::string>& Woerter(analyse::Sprache sprache)
{
    static std::map<analyse::Sprache, std::vector<std::string>> geladen;
    const auto it = geladen.find(sprache);
    if (it != geladen.end()) {
        return it->second;
    }
    std::vector<std::string>& woerter = geladen[sprache];
    for (const std::string& pfad : analyse::Woerterlisten(sprache)) {
        std::ifstream datei(pfad);
        std::string zeile;
        while (std::getline(datei, zeile)) {
            const std::string wort = AlsWort(zeile);
            if (!wort.empty() && wort.size() <= 8) {
                woerter.push_back(wort);
            }
        }
        if (!woerter.empty()) {
            break;
        }
    }
    return woerter;
}

} // namespace

std::string Probetext(analyse::Sprache sprache, std::size_t laenge, std::uint32_t saat)
{
    const std::vector<std::string>& woerter = Woerter(sprache);
    if (woerter.empty()) {
        return {};
    }
    // mt19937 gives the same numbers everywhere; the reductions here do too, unlike the
    // standard distributions.
    std::mt19937 zufall(saat);
    const auto Zahl = [&](std::uint32_t bis) {
        return zufall() % bis;
    };
    std::string text;
    std::size_t zeilenAnfang = 0;
    std::uint32_t satzRest = 0;
    while (text.size() < laenge) {
        const bool satzAnfang = satzRest == 0;
        if (satzAnfang) {
            satzRest = 5 + Zahl(10);
        }
        // Now and then a number, so that the digit swap runs through every test text.
        std::string wort = Zahl(25) == 0
                               ? std::to_string(Zahl(3000))
                               : woerter[Zahl(static_cast<std::uint32_t>(woerter.size()))];
        if (satzAnfang && wort[0] >= 'a' && wort[0] <= 'z') {
            wort[0] = static_cast<char>(wort[0] - 'a' + 'A');
        }
        text += wort;
        if (--satzRest == 0) {
            text += '.';
        } else if (Zahl(10) == 0) {
            text += ',';
        }
        if (text.size() - zeilenAnfang > 60) {
            text += "\r\n";
            zeilenAnfang = text.size();
        } else {
            text += ' ';
        }
    }
    text.resize(laenge);
    return text;
}

std::string FehlendeWoerterliste(analyse::Sprache sprache)
{
    std::string meldung = "no word list installed to make test text from (";
    for (const std::string& pfad : analyse::Woerterlisten(sprache)) {
        meldung += pfad + " ";
    }
    return meldung + "); install " +
           (sprache == analyse::Sprache::Deutsch ? "wngerman" : "wamerican");
}

} // namespace velmora::test
