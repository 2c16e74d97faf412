#include "core/analyse/Schluesselsuche.h"

#include "core/analyse/Woerterbuch.h"
#include "core/cipher/Ziffern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace velmora::analyse {

namespace {

constexpr double MinusUnendlich = -std::numeric_limits<double>::infinity();

// Shifts whose letter frequencies alone trail the best shift of their slot by more than
// this (natural log) are left out of the chain; they never win and weigh nothing.
constexpr double Rand = 30.0;

// Below this, a key the pair chain reports goes to the later steps as well.
constexpr double PaareGanzSicher = 0.999;

// Prior weight of "not a text in these languages under this cipher".
constexpr double ZufallsAnteil = 0.5;

// The weight of the text's evidence in every likelihood. A first-order chain takes each
// letter pair as news, though words and their endings repeat what it has already seen, and so
// it grows too sure on short texts: on fortunes and manual pages of 100 to 150 characters,
// wrong keys above Schwelle fell from 11 to 4 in 8,000 at 0.8, while texts of 200 characters
// and more keep their recovery rate.
constexpr double Gewicht = 0.8;

const double Ln26 = std::log(26.0);

int Zurueck(int buchstabe, int verschiebung)
{
    const int r = buchstabe - verschiebung;
    return r < 0 ? r + Buchstaben : r;
}

double LogSumme(double a, double b)
{
    if (a < b) {
        std::swap(a, b);
    }
    if (b == MinusUnendlich) {
        return a;
    }
    return a + std::log1p(std::exp(b - a));
}

double LogSummeAller(const std::array<double, Buchstaben>& werte)
{
    const double max = *std::max_element(werte.begin(), werte.end());
    if (max == MinusUnendlich) {
        return max;
    }
    double summe = 0;
    for (const double w : werte) {
        summe += std::exp(w - max);
    }
    return max + std::log(summe);
}

// A letter of the ciphertext (0 to 25), or the class of the plain byte behind any other
// byte: the cipher only swaps digits with their table characters there.
struct Zeichen
{
    signed char buchstabe;
    unsigned char klasse;
};

std::vector<Zeichen> Zerlege(std::string_view text)
{
    std::vector<Zeichen> zeichen(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int k = Klasse(b);
        if (k < Buchstaben) {
            zeichen[i] = {static_cast<signed char>(k), 0};
        } else {
            zeichen[i] = {-1, static_cast<unsigned char>(Klasse(ZiffernTauschTabelle.Ziel[b]))};
        }
    }
    return zeichen;
}

constexpr int Andere = Klassen - Buchstaben;

struct PaarAnzahl
{
    unsigned char vorne;
    unsigned char hinten;
    int anzahl;
};

// What one period sees of the text, whatever the language: per slot the letters, the
// classes next to them, and the letter pairs that reach into the next slot.
struct Zaehlung
{
    int periode = 0;
    std::vector<std::array<int, Buchstaben>> einzeln;
    std::vector<std::array<std::array<int, Andere>, Buchstaben>> vor;
    std::vector<std::array<std::array<int, Andere>, Buchstaben>> nach;
    std::vector<std::vector<PaarAnzahl>> paare;
};

Zaehlung Zaehle(const std::vector<Zeichen>& zeichen, int periode)
{
    const auto p = static_cast<std::size_t>(periode);
    Zaehlung z;
    z.periode = periode;
    z.einzeln.assign(p, {});
    z.vor.assign(p, {});
    z.nach.assign(p, {});
    std::vector<std::array<int, Buchstaben * Buchstaben>> dicht(p, {0});
    std::size_t slot = 0;
    std::size_t slotVorher = 0;
    int vorher = -1;
    int klasseVorher = Leerraum; // the text starts as after a line break
    for (const Zeichen& c : zeichen) {
        if (c.buchstabe >= 0) {
            ++z.einzeln[slot][c.buchstabe];
            if (vorher >= 0) {
                ++dicht[slotVorher][vorher * Buchstaben + c.buchstabe];
            } else {
                ++z.vor[slot][c.buchstabe][klasseVorher - Buchstaben];
            }
            vorher = c.buchstabe;
        } else {
            if (vorher >= 0) {
                ++z.nach[slotVorher][vorher][c.klasse - Buchstaben];
            }
            vorher = -1;
            klasseVorher = c.klasse;
        }
        slotVorher = slot;
        if (++slot == p) {
            slot = 0;
        }
    }
    z.paare.resize(p);
    for (std::size_t j = 0; j < p; ++j) {
        for (int i = 0; i < Buchstaben * Buchstaben; ++i) {
            if (dicht[j][i] != 0) {
                z.paare[j].push_back({static_cast<unsigned char>(i / Buchstaben),
                                      static_cast<unsigned char>(i % Buchstaben), dicht[j][i]});
            }
        }
    }
    return z;
}

using Zeile = std::array<double, Buchstaben>;
using Tafel = std::array<Zeile, Buchstaben>;

// The plain text under one language and one period as a chain over the free slots 0 to
// p - 2: each slot's shift scores its letters against their non-letter neighbours and
// against the fixed slot p - 1; each pair of neighbouring free slots scores the letter
// pairs between them. Untempered natural logs; MinusUnendlich marks a pruned shift.
struct Kette
{
    Sprache sprache{};
    int periode = 0;
    std::vector<Zeile> einzeln;
    std::vector<Tafel> paar; // slot j to slot j + 1
    std::vector<bool> belegt;
    double fest = 0;      // the terms that no shift changes
    double vorwissen = 0; // log prior of language and period
    double evidenz = 0;   // log P(text, language, period), shifts summed out
    std::vector<int> beste;
    double besterWert = MinusUnendlich;
};

// drehung[a][b][t]: ln P(b - t | a), the pair term of a plain letter a followed by the cipher
// letter b under shift t, laid out so that the loop over t runs along memory.
using Drehung = std::array<Tafel, Buchstaben>;

Drehung Drehe(const Sprachmodell& m)
{
    Drehung d{};
    for (int a = 0; a < Buchstaben; ++a) {
        for (int b = 0; b < Buchstaben; ++b) {
            for (int t = 0; t < Buchstaben; ++t) {
                d[a][b][t] = m.Paar(a, Zurueck(b, t));
            }
        }
    }
    return d;
}

Kette BildeKette(const Zaehlung& z, const Sprachmodell& m, const Drehung& drehung)
{
    const int p = z.periode;
    const int frei = p - 1;
    Kette k;
    k.periode = p;
    k.einzeln.assign(frei, {});
    k.paar.assign(std::max(frei - 1, 0), {});
    k.belegt.assign(frei, false);

    std::vector<std::array<bool, Buchstaben>> kandidat(frei);
    for (int j = 0; j < frei; ++j) {
        Zeile einfach{};
        for (int s = 0; s < Buchstaben; ++s) {
            for (int c = 0; c < Buchstaben; ++c) {
                einfach[s] += z.einzeln[j][c] * m.Einzeln(Zurueck(c, s));
            }
        }
        const double bester = *std::max_element(einfach.begin(), einfach.end());
        for (int s = 0; s < Buchstaben; ++s) {
            kandidat[j][s] = einfach[s] >= bester - Rand;
        }
        for (int c = 0; c < Buchstaben; ++c) {
            if (z.einzeln[j][c] != 0) {
                k.belegt[j] = true;
            }
        }
    }

    const auto RandTerme = [&](int j, int s) {
        double w = 0;
        for (int c = 0; c < Buchstaben; ++c) {
            const int klar = Zurueck(c, s);
            for (int a = 0; a < Andere; ++a) {
                w += z.vor[j][c][a] * m.Paar(Buchstaben + a, klar) +
                     z.nach[j][c][a] * m.Paar(klar, Buchstaben + a);
            }
        }
        return w;
    };
    k.fest = RandTerme(p - 1, 0);
    for (int j = 0; j < frei; ++j) {
        for (int s = 0; s < Buchstaben; ++s) {
            k.einzeln[j][s] = kandidat[j][s] ? RandTerme(j, s) : MinusUnendlich;
        }
    }
    // Letter pairs across the fixed slot tie only one free slot each.
    for (const PaarAnzahl& q : z.paare[p - 1]) {
        for (int s = 0; s < Buchstaben; ++s) {
            k.einzeln[0][s] += q.anzahl * m.Paar(q.vorne, Zurueck(q.hinten, s));
        }
    }
    for (const PaarAnzahl& q : z.paare[p - 2]) {
        for (int s = 0; s < Buchstaben; ++s) {
            k.einzeln[p - 2][s] += q.anzahl * m.Paar(Zurueck(q.vorne, s), q.hinten);
        }
    }
    for (int j = 0; j + 1 < frei; ++j) {
        for (int s = 0; s < Buchstaben; ++s) {
            Zeile& zeile = k.paar[j][s];
            if (!kandidat[j][s]) {
                zeile.fill(MinusUnendlich);
                continue;
            }
            zeile.fill(0);
            for (const PaarAnzahl& q : z.paare[j]) {
                const Zeile& dreh = drehung[Zurueck(q.vorne, s)][q.hinten];
                for (int t = 0; t < Buchstaben; ++t) {
                    zeile[t] += q.anzahl * dreh[t];
                }
            }
            for (int t = 0; t < Buchstaben; ++t) {
                if (!kandidat[j + 1][t]) {
                    zeile[t] = MinusUnendlich;
                }
            }
        }
    }
    return k;
}

void Gewichte(Kette& k)
{
    k.fest *= Gewicht;
    for (Zeile& zeile : k.einzeln) {
        for (double& w : zeile) {
            w *= Gewicht;
        }
    }
    for (Tafel& tafel : k.paar) {
        for (Zeile& zeile : tafel) {
            for (double& w : zeile) {
                w *= Gewicht;
            }
        }
    }
}

// Sums (evidence) and maximises (best shifts) over the chain in one sweep each.
void Werte(Kette& k)
{
    const int frei = k.periode - 1;
    Zeile summe{};
    Zeile hoechst{};
    for (int s = 0; s < Buchstaben; ++s) {
        summe[s] = hoechst[s] = k.einzeln[0][s] - Ln26;
    }
    std::vector<std::array<int, Buchstaben>> herkunft(frei);
    for (int j = 1; j < frei; ++j) {
        Zeile neuSumme{};
        Zeile neuHoechst{};
        for (int u = 0; u < Buchstaben; ++u) {
            Zeile weg{};
            double max = MinusUnendlich;
            int arg = 0;
            for (int s = 0; s < Buchstaben; ++s) {
                const double kante = k.paar[j - 1][s][u];
                weg[s] = summe[s] + kante;
                if (hoechst[s] + kante > max) {
                    max = hoechst[s] + kante;
                    arg = s;
                }
            }
            const double eigen = k.einzeln[j][u] - Ln26;
            neuSumme[u] = LogSummeAller(weg) + eigen;
            neuHoechst[u] = max + eigen;
            herkunft[j][u] = arg;
        }
        summe = neuSumme;
        hoechst = neuHoechst;
    }
    const double lse = LogSummeAller(summe);
    const auto besterIt = std::max_element(hoechst.begin(), hoechst.end());
    const double rest = k.fest + k.vorwissen;
    k.evidenz = lse + rest;
    k.besterWert = *besterIt + rest;
    k.beste.assign(k.periode, 0);
    k.beste[frei - 1] = static_cast<int>(besterIt - hoechst.begin());
    for (int j = frei - 1; j > 0; --j) {
        k.beste[j - 1] = herkunft[j][k.beste[j]];
    }
}

// log P(text, language, period, these shifts); slots without a letter are summed out.
double Wert(const Kette& k, const std::vector<int>& verschiebungen)
{
    const int frei = k.periode - 1;
    double w = k.fest;
    double vorwissen = k.vorwissen;
    for (int j = 0; j < frei; ++j) {
        w += k.einzeln[j][verschiebungen[j]];
        if (j + 1 < frei) {
            w += k.paar[j][verschiebungen[j]][verschiebungen[j + 1]];
        }
        if (k.belegt[j]) {
            vorwissen -= Ln26;
        }
    }
    return w + vorwissen;
}

// The shifts of another period that put the same shift on every letter of the text, if
// there are any. Slots without a letter get 0.
std::optional<std::vector<int>> Gleichwertig(const std::vector<int>& beste, int periode,
                                             const std::vector<std::size_t>& stellen)
{
    const auto p = beste.size();
    const auto q = static_cast<std::size_t>(periode);
    std::vector<int> ergebnis(q, -1);
    ergebnis[q - 1] = 0;
    for (const std::size_t i : stellen) {
        const int soll = beste[i % p];
        int& ist = ergebnis[i % q];
        if (ist < 0) {
            ist = soll;
        } else if (ist != soll) {
            return std::nullopt;
        }
    }
    for (int& s : ergebnis) {
        s = std::max(s, 0);
    }
    return ergebnis;
}

// Other periodic shift ciphers (a Caesar shift, the simple cipher, a Vigenère square) shift
// the last slot too. Against that alternative, with this prior weight, the letters of the
// last slot must favour a shift of 0 over the others for the key to be Velmora's.
constexpr double AndereChiffreAnteil = 0.5;

// A slot without a letter leaves the key open, whatever the rest says.
Ausgang Ergebnis(const std::vector<bool>& belegt, double sicherheit)
{
    if (!std::all_of(belegt.begin(), belegt.end(), [](bool b) { return b; })) {
        return Ausgang::ZuKurz;
    }
    return sicherheit >= Schwelle ? Ausgang::Gefunden : Ausgang::Unsicher;
}

// From the last slot's value under each shift: the probability that it shifts by 0 rather
// than as another cipher would. Both hypotheses decrypt alike where the other cipher's shift is
// 0 as well. vorwissen[s]: ln of the prior of the other cipher's key, the same shifts with s
// for the last slot, over the prior of our key.
double NullVorAnderen(const Zeile& wert, const Zeile& vorwissen)
{
    const double null =
        std::log((1 - AndereChiffreAnteil) + AndereChiffreAnteil * std::exp(vorwissen[0])) +
        wert[0];
    double andere = MinusUnendlich;
    for (int s = 1; s < Buchstaben; ++s) {
        andere = LogSumme(andere, vorwissen[s] + wert[s]);
    }
    andere += std::log(AndereChiffreAnteil);
    return std::exp(null - LogSumme(null, andere));
}

// vorwissen for NullVorAnderen where every key of a length is as likely as any other.
Zeile GleichVerteilt()
{
    Zeile z;
    z.fill(-Ln26);
    return z;
}

// The probability that the last slot of the best key really shifts by 0, the other slots
// held at their best shifts: a text that another cipher made fails here even where the best
// of Velmora's keys explains most of it.
double LetzterPlatzPasst(const Zaehlung& z, const Sprachmodell& m, const std::vector<int>& beste)
{
    const int p = z.periode;
    Zeile wert{};
    for (int s = 0; s < Buchstaben; ++s) {
        for (int c = 0; c < Buchstaben; ++c) {
            const int klar = Zurueck(c, s);
            for (int a = 0; a < Andere; ++a) {
                wert[s] += z.vor[p - 1][c][a] * m.Paar(Buchstaben + a, klar) +
                           z.nach[p - 1][c][a] * m.Paar(klar, Buchstaben + a);
            }
        }
        for (const PaarAnzahl& q : z.paare[p - 2]) {
            wert[s] += q.anzahl * m.Paar(Zurueck(q.vorne, beste[p - 2]), Zurueck(q.hinten, s));
        }
        for (const PaarAnzahl& q : z.paare[p - 1]) {
            wert[s] += q.anzahl * m.Paar(Zurueck(q.vorne, s), Zurueck(q.hinten, beste[0]));
        }
        wert[s] *= Gewicht;
    }
    return NullVorAnderen(wert, GleichVerteilt());
}

// The chain with every letter drawn uniformly, and the non-letter pairs under both models.
struct Grundterme
{
    std::array<std::array<int, Andere>, Andere> andere{};
    int paareBuchstabe = 0;
    std::array<int, Andere> vorBuchstabe{};
    std::array<int, Andere> nachBuchstabe{};
};

Grundterme ZaehleGrund(const std::vector<Zeichen>& zeichen, const Zaehlung& z)
{
    Grundterme g;
    int klasseVorher = Leerraum;
    bool buchstabeVorher = false;
    for (const Zeichen& c : zeichen) {
        if (c.buchstabe < 0) {
            if (!buchstabeVorher) {
                ++g.andere[klasseVorher - Buchstaben][c.klasse - Buchstaben];
            }
            klasseVorher = c.klasse;
        }
        buchstabeVorher = c.buchstabe >= 0;
    }
    for (std::size_t j = 0; j < z.einzeln.size(); ++j) {
        for (const PaarAnzahl& q : z.paare[j]) {
            g.paareBuchstabe += q.anzahl;
        }
        for (int c = 0; c < Buchstaben; ++c) {
            for (int a = 0; a < Andere; ++a) {
                g.vorBuchstabe[a] += z.vor[j][c][a];
                g.nachBuchstabe[a] += z.nach[j][c][a];
            }
        }
    }
    return g;
}

// ---- The second step: letter triples over the slots, and key words as words ----

// The weight of the text's evidence under the triple chain; see Gewicht. Letter triples
// repeat what words already said even more than pairs: at 1.0, on held-out fortune cookies
// (not the counted ones) of 40 to 60 characters, 2 in 600 wrong keys passed Schwelle; at 0.7
// none did, at the cost of a tenth of the keys found at 40 characters.
constexpr double GewichtDreier = 0.7;

// How likely a person's key word is a word of the lists rather than any letters: the two
// halves of the prior over the keys of one length.
constexpr double WortAnteil = 0.5;

// Shifts whose best key under the pair chain trails its best key by more than this are left
// out of the triple chain: they carry no weight there either.
constexpr double Spielraum = 30.0;

// Word keys that trail the best key of any letters by more than this are left out of the sum:
// even a million of them would add less than a hundred-thousandth.
constexpr double WortSpielraum = 25.0;

// Word keys within this of the best word key (tempered natural log) are weighed again under the
// runs of four, at most NahWoerter of them a language and period.
constexpr double Nachbarwortabstand = 12.0;
constexpr std::size_t NahWoerter = 16;

constexpr int Dreierraum = Buchstaben * Buchstaben * Buchstaben;

int Platz(int a, int b, int c)
{
    return (a * Buchstaben + b) * Buchstaben + c;
}

// The plain class behind a cipher class under a shift.
int Klar(int klasse, int verschiebung)
{
    return klasse < Buchstaben ? Zurueck(klasse, verschiebung) : klasse;
}

// ln P(text | language, shifts) under the triple chain, untempered; one shift a slot.
double Bewerte(const std::vector<unsigned char>& klassen, const Sprachmodell& m,
               std::span<const int> verschiebungen)
{
    const std::size_t p = verschiebungen.size();
    int a = Leerraum;
    int b = Leerraum;
    double wert = 0;
    std::size_t slot = 0;
    for (const unsigned char k : klassen) {
        const int c = Klar(k, verschiebungen[slot]);
        wert += m.Dreier(a, b, c);
        a = b;
        b = c;
        if (++slot == p) {
            slot = 0;
        }
    }
    return wert;
}

// Per free slot, the best joint value under the pair chain of a key with that shift there.
std::vector<Zeile> Randmaxima(const Kette& k)
{
    const int frei = k.periode - 1;
    std::vector<Zeile> vor(frei);
    std::vector<Zeile> nach(frei);
    vor[0] = k.einzeln[0];
    for (int j = 1; j < frei; ++j) {
        for (int u = 0; u < Buchstaben; ++u) {
            double max = MinusUnendlich;
            for (int s = 0; s < Buchstaben; ++s) {
                max = std::max(max, vor[j - 1][s] + k.paar[j - 1][s][u]);
            }
            vor[j][u] = max + k.einzeln[j][u];
        }
    }
    nach[frei - 1].fill(0);
    for (int j = frei - 2; j >= 0; --j) {
        for (int s = 0; s < Buchstaben; ++s) {
            double max = MinusUnendlich;
            for (int u = 0; u < Buchstaben; ++u) {
                max = std::max(max, k.paar[j][s][u] + k.einzeln[j + 1][u] + nach[j + 1][u]);
            }
            nach[j][s] = max;
        }
    }
    for (int j = 0; j < frei; ++j) {
        for (int s = 0; s < Buchstaben; ++s) {
            vor[j][s] += nach[j][s];
        }
    }
    return vor;
}

// One language and one period under the triple chain.
struct Dreierkette
{
    Sprache sprache{};
    int periode = 0;
    double evidenz = MinusUnendlich; // log P(text, language, period), keys summed out
    std::vector<int> beste;          // the key of the highest joint value, all p slots
    double besterWert = MinusUnendlich;
    std::vector<bool> belegt;
};

// log of the prior of a key of L letters (its shifts), given its length.
struct Schluesselvorwissen
{
    double zufall; // log((1 - WortAnteil) / 26^L), or 0 weight without words
    double jeWort; // log(WortAnteil / (26 * words of length L)), or MinusUnendlich
    double Fuer(int woerter) const
    {
        return woerter == 0 ? zufall : LogSumme(zufall, jeWort + std::log(woerter));
    }
};

Schluesselvorwissen Vorwissen(const Wortschatz* wortschatz, int laenge, int belegt)
{
    const std::size_t n = wortschatz != nullptr && laenge <= static_cast<int>(MaxSchluesselwort)
                              ? wortschatz->Woerter(static_cast<std::size_t>(laenge))
                              : 0;
    if (n == 0) {
        return {-belegt * Ln26, MinusUnendlich};
    }
    return {std::log(1 - WortAnteil) - belegt * Ln26,
            std::log(WortAnteil / (Buchstaben * static_cast<double>(n)))};
}

// vorwissen for NullVorAnderen, for our key v (every slot, the last one's 0 included) with
// belegt of its free slots holding a letter. Another cipher's key has one slot more and may be
// a word as well; but where v spells a word, the start of another cipher's key does so only
// where a word one letter longer fits too.
Zeile AndereSchluessel(const Wortschatz* wortschatz, std::vector<int> v, int belegt)
{
    const int laenge = static_cast<int>(v.size()) - 1;
    const auto WoerterFuer = [&](std::size_t n) {
        return wortschatz != nullptr ? wortschatz->WoerterFuer(std::span<const int>(v.data(), n))
                                     : 0;
    };
    const double unser =
        Vorwissen(wortschatz, laenge, belegt).Fuer(WoerterFuer(static_cast<std::size_t>(laenge)));
    const Schluesselvorwissen ander = Vorwissen(wortschatz, laenge + 1, belegt + 1);
    Zeile z;
    for (int s = 0; s < Buchstaben; ++s) {
        v.back() = s;
        z[s] = ander.Fuer(WoerterFuer(v.size())) - unser;
    }
    return z;
}

class Dreiersuche
{
public:
    Dreiersuche(const std::vector<unsigned char>& klassen, const Sprachmodell& m,
                const Wortschatz* wortschatz)
        : m_Klassen(klassen), m_Modell(m), m_Wortschatz(wortschatz)
    {
    }

    // First step: the keys of any letters. erlaubt: per free slot the shifts worth a look.
    void Suche(int periode, const std::vector<std::array<bool, Buchstaben>>& erlaubt,
               const std::vector<bool>& belegt)
    {
        m_Kette = {};
        m_Kette.periode = periode;
        m_Kette.belegt = belegt;
        m_Laenge = periode - 1;
        m_Erlaubt.assign(erlaubt.begin(), erlaubt.end());
        m_Erlaubt.push_back({});
        m_Erlaubt.back()[0] = true; // the last slot shifts by 0
        m_Listen.assign(periode, {});
        for (int q = 0; q < periode; ++q) {
            for (int s = 0; s < Buchstaben; ++s) {
                if (m_Erlaubt[q][s]) {
                    m_Listen[q].push_back(s);
                }
            }
        }
        const int anzahlBelegt = static_cast<int>(std::count(belegt.begin(), belegt.end(), true));
        m_Vorwissen = Vorwissen(m_Wortschatz, m_Laenge, anzahlBelegt);

        m_Kurz = m_Laenge <= 2;
        if (m_Kurz) {
            // Few enough keys to weigh each over the whole text.
            m_Werte.assign(Buchstaben * Buchstaben, MinusUnendlich);
            std::vector<int> v(periode, 0);
            m_ZufallSumme = MinusUnendlich;
            m_BesterWert = MinusUnendlich;
            for (const int s0 : m_Listen[0]) {
                // With one letter, slot 1 is the last one and shifts by 0.
                for (const int s1 : m_Listen[1]) {
                    v[0] = s0;
                    v[1] = s1;
                    const double wert = GewichtDreier * Bewerte(m_Klassen, m_Modell, v);
                    m_Werte[s0 * Buchstaben + s1] = wert;
                    m_ZufallSumme = LogSumme(m_ZufallSumme, wert);
                    m_BesterWert = std::max(m_BesterWert, wert);
                    Kandidat({v.data(), static_cast<std::size_t>(m_Laenge)}, wert);
                    if (wert >= m_BesterWert) {
                        m_BesterZufall.assign(v.begin(), v.end());
                    }
                }
            }
        } else {
            BaueTafeln(periode);
            BaueReste(periode);
            const Ergebnis e = Kette3(m_Laenge);
            m_ZufallSumme = e.summe;
            m_BesterWert = e.besterWert;
            Kandidat(e.beste, e.besterWert);
            m_BesterZufall = e.beste;
            m_BesterZufall.push_back(0);
        }
        m_WortSumme = MinusUnendlich;
    }

    // The best joint value (key and text) so far, and the most a word key could reach.
    double BesterWert() const { return m_Kette.besterWert; }
    double WortObergrenze() const
    {
        return m_Vorwissen.jeWort == MinusUnendlich
                   ? MinusUnendlich
                   : m_BesterWert + m_Vorwissen.jeWort + std::log(16.0);
    }

    // Second step: the key words, those whose joint value may come near bar.
    void Woerter(double bar)
    {
        m_WortSumme = Wortsumme(m_Laenge, m_Vorwissen, bar);
        // The best of the word keys competes with the best key of any letters.
        if (m_BestesWort.size() == static_cast<std::size_t>(m_Laenge)) {
            Kandidat(m_BestesWort, Wert(m_BestesWort));
        }
    }

    // The best key of any letters, and the best key words found near the best of them; all p
    // slots.
    const std::vector<int>& BesterZufall() const { return m_BesterZufall; }
    std::vector<std::vector<int>> BesteWoerter() const
    {
        std::vector<std::vector<int>> woerter;
        for (const auto& [wert, v] : m_Nahe) {
            woerter.push_back(v);
            woerter.back().push_back(0);
        }
        return woerter;
    }

    Dreierkette Befund() const
    {
        Dreierkette k = m_Kette;
        k.evidenz = LogSumme(m_ZufallSumme + m_Vorwissen.zufall, m_WortSumme);
        return k;
    }

private:
    void Kandidat(std::span<const int> v, double wert)
    {
        const double gesamt = wert + m_Vorwissen.Fuer(WoerterFuer(v));
        if (gesamt > m_Kette.besterWert) {
            m_Kette.besterWert = gesamt;
            m_Kette.beste.assign(v.begin(), v.end());
            m_Kette.beste.push_back(0);
        }
    }

    struct Ergebnis
    {
        double summe = MinusUnendlich;
        std::vector<int> beste;
        double besterWert = MinusUnendlich;
    };

    int WoerterFuer(std::span<const int> v) const
    {
        return m_Wortschatz != nullptr ? m_Wortschatz->WoerterFuer(v) : 0;
    }

    // Per slot j of the period, the triples that end there summed into one value for every
    // shift of the slots j - 2, j - 1 and j; tempered.
    void BaueTafeln(int periode)
    {
        const auto p = static_cast<std::size_t>(periode);
        m_Tafeln.resize(p);
        std::vector<std::vector<std::uint32_t>> dreier(p);
        int a = Leerraum;
        int b = Leerraum;
        for (std::size_t i = 0; i < m_Klassen.size(); ++i) {
            const int c = m_Klassen[i];
            dreier[i % p].push_back(static_cast<std::uint32_t>((a * Klassen + b) * Klassen + c));
            a = b;
            b = c;
        }
        for (std::size_t j = 0; j < p; ++j) {
            std::vector<double>& tafel = m_Tafeln[j];
            tafel.assign(Dreierraum, 0.0);
            std::sort(dreier[j].begin(), dreier[j].end());
            const auto& la = m_Listen[(j + p - 2) % p];
            const auto& lb = m_Listen[(j + p - 1) % p];
            const auto& lc = m_Listen[j];
            for (std::size_t i = 0; i < dreier[j].size();) {
                const std::uint32_t code = dreier[j][i];
                std::size_t n = 0;
                while (i < dreier[j].size() && dreier[j][i] == code) {
                    ++n;
                    ++i;
                }
                const double anzahl = GewichtDreier * static_cast<double>(n);
                const int ka = static_cast<int>(code / (Klassen * Klassen));
                const int kb = static_cast<int>(code / Klassen % Klassen);
                const int kc = static_cast<int>(code % Klassen);
                for (const int sa : la) {
                    for (const int sb : lb) {
                        const double* zeile = m_Modell.DreierZeile(Klar(ka, sa), Klar(kb, sb));
                        double* ziel = &tafel[Platz(sa, sb, 0)];
                        for (const int sc : lc) {
                            ziel[sc] += anzahl * zeile[Klar(kc, sc)];
                        }
                    }
                }
            }
        }
    }

    // The tempered value of a key, from the tables or the keys weighed one by one.
    double Wert(std::span<const int> v) const
    {
        if (m_Kurz) {
            return m_Werte[v[0] * Buchstaben + (v.size() == 2 ? v[1] : 0)];
        }
        const std::size_t l = v.size();
        double w = m_Tafeln[1][Platz(0, v[0], v[1])] + m_Tafeln[0][Platz(v[l - 1], 0, v[0])] +
                   m_Tafeln[l][Platz(v[l - 2], v[l - 1], 0)];
        for (std::size_t j = 2; j < l; ++j) {
            w += m_Tafeln[j][Platz(v[j - 2], v[j - 1], v[j])];
        }
        return w;
    }

    // Sums the key words of this length (every key letter) into the evidence, each with its
    // prior, and keeps the best of them.
    double Wortsumme(int laenge, const Schluesselvorwissen& vorwissen, double untergrenze)
    {
        m_BestesWort.clear();
        m_Nahe.clear();
        if (m_Wortschatz == nullptr || vorwissen.jeWort == MinusUnendlich) {
            return MinusUnendlich;
        }
        // Per slot and letter distance, the key letters (as a mask of rotations) that leave
        // the slot a shift worth looking at.
        // Under the chain of triples, the best key through a shift bounds every word key
        // through it; a few words may share one pattern.
        const double grenze = untergrenze - vorwissen.jeWort - std::log(16.0);
        std::vector<std::array<std::uint32_t, Buchstaben>> drehungen(laenge);
        for (int j = 0; j < laenge; ++j) {
            for (int d = 0; d < Buchstaben; ++d) {
                std::uint32_t maske = 0;
                for (int r = 0; r < Buchstaben; ++r) {
                    const int s = (d + r) % Buchstaben;
                    if (m_Erlaubt[j][s] && (m_Kurz || m_Randmax[j][s] >= grenze)) {
                        maske |= 1U << r;
                    }
                }
                drehungen[j][d] = maske;
            }
        }
        double summe = MinusUnendlich;
        double bester = MinusUnendlich;
        std::array<int, MaxSchluesselwort> v{};
        const std::span<const int> schluessel(v.data(), static_cast<std::size_t>(laenge));
        for (const Wortschatz::Muster& muster : m_Wortschatz->MusterDerLaenge(laenge)) {
            std::uint32_t maske = drehungen[0][0];
            for (int j = 1; j < laenge && maske != 0; ++j) {
                maske &= drehungen[j][muster.abstand[j]];
            }
            for (; maske != 0; maske &= maske - 1) {
                const int r = std::countr_zero(maske);
                for (int j = 0; j < laenge; ++j) {
                    v[j] = (muster.abstand[j] + r) % Buchstaben;
                }
                // The best word key so far raises the bar for the rest.
                const double bar = std::max(untergrenze, bester - WortSpielraum);
                const double paarGrenze = bar - vorwissen.jeWort - std::log(muster.woerter);
                bool passt = true;
                for (int j = 2; j < laenge && !m_Kurz && passt; ++j) {
                    passt = m_Paarmax[j][v[j - 1] * Buchstaben + v[j]] >= paarGrenze;
                }
                if (!passt) {
                    continue;
                }
                const double vorab = vorwissen.jeWort + std::log(muster.woerter);
                const double wert =
                    m_Kurz ? Wert(schluessel) + vorab : WertAb(schluessel, bar - vorab) + vorab;
                if (wert < bar) {
                    continue;
                }
                summe = LogSumme(summe, wert);
                if (wert > bester) {
                    bester = wert;
                    m_BestesWort.assign(schluessel.begin(), schluessel.end());
                }
                if (wert >= bester - Nachbarwortabstand) {
                    m_Nahe.push_back({wert, {schluessel.begin(), schluessel.end()}});
                }
            }
        }
        // The next step weighs the best words again: two words a letter apart may both fit.
        std::erase_if(m_Nahe, [&](const auto& w) { return w.first < bester - Nachbarwortabstand; });
        std::sort(m_Nahe.begin(), m_Nahe.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        if (m_Nahe.size() > NahWoerter) {
            m_Nahe.resize(NahWoerter);
        }
        return summe;
    }

    // Sum and maximum over all keys of the chain; the first slot's shift is held fixed in turn,
    // for the triples that end in it reach back over the last slot to slot L - 1.
    Ergebnis Kette3(int laenge)
    {
        Ergebnis e;
        const auto& t = m_Tafeln;
        // The sum runs on plain numbers, scaled back to one after every slot: the logs of the
        // tables are taken to powers once, not once for every shift of the first slot.
        m_Exp.resize(laenge);
        m_ExpMax.assign(laenge, 0);
        for (int j = 3; j < laenge; ++j) {
            double max = MinusUnendlich;
            for (const int a : m_Listen[j - 2]) {
                for (const int b : m_Listen[j - 1]) {
                    for (const int c : m_Listen[j]) {
                        max = std::max(max, t[j][Platz(a, b, c)]);
                    }
                }
            }
            m_ExpMax[j] = max;
            m_Exp[j].assign(Dreierraum, 0.0);
            for (const int a : m_Listen[j - 2]) {
                for (const int b : m_Listen[j - 1]) {
                    for (const int c : m_Listen[j]) {
                        m_Exp[j][Platz(a, b, c)] = std::exp(t[j][Platz(a, b, c)] - max);
                    }
                }
            }
        }
        constexpr int Paare = Buchstaben * Buchstaben;
        std::vector<double> summe(Paare);
        std::vector<double> hoechst(Paare);
        std::vector<double> neuSumme(Paare);
        std::vector<double> neuHoechst(Paare);
        std::vector<std::vector<unsigned char>> herkunft(laenge,
                                                         std::vector<unsigned char>(Paare, 0));
        // The best value of a key through each pair of neighbouring shifts, forward and
        // backward: together the best key with a given shift in each slot.
        std::vector<std::vector<double>> vorwaerts(laenge, std::vector<double>(Paare));
        std::vector<double> rueckwaerts(Paare);
        std::vector<double> neuRueckwaerts(Paare);
        m_Randmax.assign(laenge, {});
        for (Zeile& z : m_Randmax) {
            z.fill(MinusUnendlich);
        }
        m_Paarmax.assign(laenge, std::vector<double>(Paare, MinusUnendlich));
        for (const int s0 : m_Listen[0]) {
            std::fill(summe.begin(), summe.end(), 0.0);
            std::fill(hoechst.begin(), hoechst.end(), MinusUnendlich);
            double versatz = MinusUnendlich;
            for (const int s1 : m_Listen[1]) {
                const double erst = t[1][Platz(0, s0, s1)];
                for (const int s2 : m_Listen[2]) {
                    const double w = erst + t[2][Platz(s0, s1, s2)];
                    hoechst[s1 * Buchstaben + s2] = w;
                    versatz = std::max(versatz, w);
                }
            }
            for (const int s1 : m_Listen[1]) {
                for (const int s2 : m_Listen[2]) {
                    summe[s1 * Buchstaben + s2] = std::exp(hoechst[s1 * Buchstaben + s2] - versatz);
                }
            }
            vorwaerts[2] = hoechst;
            for (int j = 3; j < laenge; ++j) {
                std::fill(neuSumme.begin(), neuSumme.end(), 0.0);
                std::fill(neuHoechst.begin(), neuHoechst.end(), MinusUnendlich);
                const std::vector<double>& ex = m_Exp[j];
                double groesste = 0;
                for (const int b : m_Listen[j - 1]) {
                    for (const int c : m_Listen[j]) {
                        double max = MinusUnendlich;
                        int arg = 0;
                        double s = 0;
                        for (const int a : m_Listen[j - 2]) {
                            const double h = hoechst[a * Buchstaben + b] + t[j][Platz(a, b, c)];
                            if (h > max) {
                                max = h;
                                arg = a;
                            }
                            s += summe[a * Buchstaben + b] * ex[Platz(a, b, c)];
                        }
                        neuSumme[b * Buchstaben + c] = s;
                        groesste = std::max(groesste, s);
                        neuHoechst[b * Buchstaben + c] = max;
                        herkunft[j][b * Buchstaben + c] = static_cast<unsigned char>(arg);
                    }
                }
                if (groesste > 0) {
                    for (double& s : neuSumme) {
                        s /= groesste;
                    }
                    versatz += std::log(groesste) + m_ExpMax[j];
                } else {
                    versatz = MinusUnendlich;
                }
                std::swap(summe, neuSumme);
                std::swap(hoechst, neuHoechst);
                vorwaerts[j] = hoechst;
            }
            std::fill(rueckwaerts.begin(), rueckwaerts.end(), MinusUnendlich);
            for (const int b : m_Listen[laenge - 2]) {
                for (const int c : m_Listen[laenge - 1]) {
                    rueckwaerts[b * Buchstaben + c] =
                        t[laenge][Platz(b, c, 0)] + t[0][Platz(c, 0, s0)];
                }
            }
            for (int j = laenge - 1;; --j) {
                for (const int b : m_Listen[j - 1]) {
                    for (const int c : m_Listen[j]) {
                        const double w =
                            vorwaerts[j][b * Buchstaben + c] + rueckwaerts[b * Buchstaben + c];
                        m_Randmax[j][c] = std::max(m_Randmax[j][c], w);
                        double& paar = m_Paarmax[j][b * Buchstaben + c];
                        paar = std::max(paar, w);
                        m_Randmax[j - 1][b] = std::max(m_Randmax[j - 1][b], w);
                        m_Randmax[0][s0] = std::max(m_Randmax[0][s0], w);
                    }
                }
                if (j == 2) {
                    break;
                }
                std::fill(neuRueckwaerts.begin(), neuRueckwaerts.end(), MinusUnendlich);
                for (const int a : m_Listen[j - 2]) {
                    for (const int b : m_Listen[j - 1]) {
                        double max = MinusUnendlich;
                        for (const int c : m_Listen[j]) {
                            max = std::max(max,
                                           t[j][Platz(a, b, c)] + rueckwaerts[b * Buchstaben + c]);
                        }
                        neuRueckwaerts[a * Buchstaben + b] = max;
                    }
                }
                std::swap(rueckwaerts, neuRueckwaerts);
            }
            for (const int b : m_Listen[laenge - 2]) {
                for (const int c : m_Listen[laenge - 1]) {
                    const double schluss = t[laenge][Platz(b, c, 0)] + t[0][Platz(c, 0, s0)];
                    if (summe[b * Buchstaben + c] > 0) {
                        e.summe = LogSumme(e.summe,
                                           versatz + std::log(summe[b * Buchstaben + c]) + schluss);
                    }
                    const double h = hoechst[b * Buchstaben + c] + schluss;
                    if (h > e.besterWert) {
                        e.besterWert = h;
                        e.beste.assign(laenge, 0);
                        e.beste[0] = s0;
                        e.beste[laenge - 2] = b;
                        e.beste[laenge - 1] = c;
                        for (int j = laenge - 1; j >= 3; --j) {
                            e.beste[j - 2] = herkunft[j][e.beste[j - 1] * Buchstaben + e.beste[j]];
                        }
                    }
                }
            }
        }
        return e;
    }

    // As Wert, but MinusUnendlich as soon as the key cannot reach untergrenze any more.
    double WertAb(std::span<const int> v, double untergrenze) const
    {
        const std::size_t l = v.size();
        double w = m_Tafeln[1][Platz(0, v[0], v[1])];
        for (std::size_t j = 2; j < l; ++j) {
            if (w + m_Rest[j] < untergrenze) {
                return MinusUnendlich;
            }
            w += m_Tafeln[j][Platz(v[j - 2], v[j - 1], v[j])];
        }
        if (w + m_Rest[l] < untergrenze) {
            return MinusUnendlich;
        }
        return w + m_Tafeln[l][Platz(v[l - 2], v[l - 1], 0)] +
               m_Tafeln[0][Platz(v[l - 1], 0, v[0])];
    }

    // m_Rest[j]: the most the tables from slot j to the last, and slot 0's, can add.
    void BaueReste(int periode)
    {
        const auto p = static_cast<std::size_t>(periode);
        std::vector<double> max(p, MinusUnendlich);
        for (std::size_t j = 0; j < p; ++j) {
            for (const int a : m_Listen[(j + p - 2) % p]) {
                for (const int b : m_Listen[(j + p - 1) % p]) {
                    for (const int c : m_Listen[j]) {
                        max[j] = std::max(max[j], m_Tafeln[j][Platz(a, b, c)]);
                    }
                }
            }
        }
        m_Rest.assign(p + 1, 0);
        m_Rest[p] = 0;
        m_Rest[p - 1] = max[p - 1] + max[0];
        for (std::size_t j = p - 1; j-- > 1;) {
            m_Rest[j] = m_Rest[j + 1] + max[j];
        }
    }

    const std::vector<unsigned char>& m_Klassen;
    const Sprachmodell& m_Modell;
    const Wortschatz* m_Wortschatz;
    std::vector<std::array<bool, Buchstaben>> m_Erlaubt;
    std::vector<std::vector<int>> m_Listen;
    std::vector<std::vector<double>> m_Tafeln;
    std::vector<int> m_BestesWort;
    std::vector<int> m_BesterZufall;
    std::vector<std::pair<double, std::vector<int>>> m_Nahe;
    Dreierkette m_Kette;
    int m_Laenge = 0;
    Schluesselvorwissen m_Vorwissen{};
    double m_ZufallSumme = MinusUnendlich;
    double m_WortSumme = MinusUnendlich;
    double m_BesterWert = MinusUnendlich; // the best key's value alone, without its prior
    bool m_Kurz = false;
    std::vector<double> m_Werte; // keys of one or two letters: s0 * 26 + s1
    // exp(table - its maximum), for the sum over the chain, and the maxima.
    std::vector<std::vector<double>> m_Exp;
    std::vector<double> m_ExpMax;
    std::vector<double> m_Rest;
    std::vector<Zeile> m_Randmax; // per slot, the best key with that shift there
    // per slot j from 2 on, the best key with these shifts in slots j - 1 and j
    std::vector<std::vector<double>> m_Paarmax;
};

// The probability that the last slot shifts by 0, as LetzterPlatzPasst, under the triple chain.
double LetzterPlatzPasstDreier(const std::vector<unsigned char>& klassen, const Sprachmodell& m,
                               std::vector<int> beste, const Zeile& vorwissen)
{
    Zeile wert{};
    for (int s = 0; s < Buchstaben; ++s) {
        beste.back() = s;
        wert[s] = GewichtDreier * Bewerte(klassen, m, beste);
    }
    return NullVorAnderen(wert, vorwissen);
}

// ---- The third step: runs of four, from the triple chain's best keys ----

// The weight of the text's evidence under the runs of four; see GewichtDreier. 0.6 and 0.7
// found alike on held-back fortunes and manual pages of 60 characters, with no wrong key
// reported once odd runs had their share (Vierermodell).
constexpr double GewichtVierer = 0.7;

// The runs of four see at most this much of the text: where the chain of triples is unsure
// over more, the text is hardly prose, and the climb would only cost time.
constexpr std::size_t ViererFenster = 1024;

// Up to this many characters, neighbouring slots are weighed together as well.
constexpr std::size_t PaarFenster = 256;
// ... for the modes whose mass comes within this of the heaviest (natural log).
constexpr double PaarSpielraum = 20.0;

// ln P(text | language, shifts) under the runs of four, per slot the part a shift there
// changes.
class Viererbewertung
{
public:
    Viererbewertung(const std::vector<unsigned char>& klassen, int periode, const Vierermodell& m)
        : m_Modell(m), m_Periode(static_cast<std::size_t>(periode))
    {
        const std::size_t n = std::min(klassen.size(), ViererFenster);
        m_Symbole.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            m_Symbole[i] = static_cast<unsigned char>(Symbol(klassen[i]));
        }
        // A letter in slot j weighs in the runs that end on it and on the three after it.
        m_Betroffen.assign(m_Periode, {});
        for (std::size_t k = 0; k < n; ++k) {
            std::array<bool, GroesstePeriode> schon{};
            for (std::size_t t = 0; t < 4 && t <= k; ++t) {
                const std::size_t i = k - t;
                const std::size_t slot = i % m_Periode;
                if (m_Symbole[i] < Buchstaben && !schon[slot]) {
                    schon[slot] = true;
                    m_Betroffen[slot].push_back(static_cast<std::uint32_t>(k));
                }
            }
        }
        m_Vereint.assign(m_Periode, {});
        for (std::size_t j = 0; j + 1 < m_Periode; ++j) {
            std::set_union(m_Betroffen[j].begin(), m_Betroffen[j].end(), m_Betroffen[j + 1].begin(),
                           m_Betroffen[j + 1].end(), std::back_inserter(m_Vereint[j]));
        }
    }

    double Gesamt(std::span<const int> v) const
    {
        double w = 0;
        for (std::size_t k = 0; k < m_Symbole.size(); ++k) {
            w += Lauf(v, k);
        }
        return w;
    }

    double Teil(std::span<const int> v, std::size_t slot) const
    {
        double w = 0;
        for (const std::uint32_t k : m_Betroffen[slot]) {
            w += Lauf(v, k);
        }
        return w;
    }

    // The runs that a shift of slot or slot + 1 changes.
    double Paarteil(std::span<const int> v, std::size_t slot) const
    {
        double w = 0;
        for (const std::uint32_t k : m_Vereint[slot]) {
            w += Lauf(v, k);
        }
        return w;
    }

    bool Belegt(std::size_t slot) const { return !m_Betroffen[slot].empty(); }
    std::size_t Laenge() const { return m_Symbole.size(); }

    // ln P(symbol k | the three before), untempered.
    double Lauf(std::span<const int> v, std::size_t k) const
    {
        // Before the text, as after a line break.
        const int a = k >= 3 ? Klartext(v, k - 3) : Buchstaben;
        const int b = k >= 2 ? Klartext(v, k - 2) : Buchstaben;
        const int c = k >= 1 ? Klartext(v, k - 1) : Buchstaben;
        return m_Modell.Wert(a, b, c, Klartext(v, k));
    }

private:
    int Klartext(std::span<const int> v, std::size_t i) const
    {
        const int s = m_Symbole[i];
        return s < Buchstaben ? Zurueck(s, v[i % m_Periode]) : s;
    }

    const Vierermodell& m_Modell;
    std::size_t m_Periode;
    std::vector<unsigned char> m_Symbole;
    std::vector<std::vector<std::uint32_t>> m_Betroffen;
    std::vector<std::vector<std::uint32_t>> m_Vereint;
};

// Climbs from v, one slot at a time to its best shift, until no slot moves.
void Klettere(const Viererbewertung& b, std::vector<int>& v)
{
    const std::size_t frei = v.size() - 1;
    for (int runde = 0; runde < 8; ++runde) {
        bool bewegt = false;
        for (std::size_t j = 0; j < frei; ++j) {
            if (!b.Belegt(j)) {
                continue;
            }
            const int alt = v[j];
            double best = MinusUnendlich;
            int arg = alt;
            for (int s = 0; s < Buchstaben; ++s) {
                v[j] = s;
                const double w = b.Teil(v, j);
                if (w > best) {
                    best = w;
                    arg = s;
                }
            }
            v[j] = arg;
            bewegt = bewegt || arg != alt;
        }
        if (!bewegt) {
            return;
        }
    }
}

// ln of the sum, over the keys around v, of their tempered value relative to v: every shift of
// each free slot, the slots taken as free of the others, except that neighbouring slots share
// runs of four; where the shifts of two neighbours together weigh more than each alone does,
// the larger sum counts.
double Umgebung(const Viererbewertung& b, std::vector<int> v, bool paarweise)
{
    const std::size_t frei = v.size() - 1;
    std::vector<double> einzeln(frei, 0.0);
    for (std::size_t j = 0; j < frei; ++j) {
        if (!b.Belegt(j)) {
            continue;
        }
        const int alt = v[j];
        const double basis = b.Teil(v, j);
        Zeile w{};
        for (int s = 0; s < Buchstaben; ++s) {
            v[j] = s;
            w[s] = GewichtVierer * (b.Teil(v, j) - basis);
        }
        v[j] = alt;
        einzeln[j] = LogSummeAller(w);
    }
    double summe = 0;
    for (const double e : einzeln) {
        summe += e;
    }
    if (!paarweise) {
        return summe;
    }
    for (std::size_t j = 0; j + 1 < frei; ++j) {
        if (!b.Belegt(j) || !b.Belegt(j + 1)) {
            continue;
        }
        const int altJ = v[j];
        const int altK = v[j + 1];
        const double basis = b.Paarteil(v, j);
        double paar = MinusUnendlich;
        for (int s = 0; s < Buchstaben; ++s) {
            v[j] = s;
            Zeile w{};
            for (int t = 0; t < Buchstaben; ++t) {
                v[j + 1] = t;
                w[t] = GewichtVierer * (b.Paarteil(v, j) - basis);
            }
            paar = LogSumme(paar, LogSummeAller(w));
        }
        v[j] = altJ;
        v[j + 1] = altK;
        summe += std::max(0.0, paar - einzeln[j] - einzeln[j + 1]);
    }
    return summe;
}

// The probability that the last slot shifts by 0; see LetzterPlatzPasst.
double LetzterPlatzPasstVierer(const Viererbewertung& b, std::vector<int> v, const Zeile& vorwissen)
{
    const std::size_t letzter = v.size() - 1;
    Zeile wert{};
    for (int s = 0; s < Buchstaben; ++s) {
        v[letzter] = s;
        wert[s] = GewichtVierer * b.Teil(v, letzter);
    }
    return NullVorAnderen(wert, vorwissen);
}

// Per symbol the runs of four see, ln P(symbol | the three before) for a text that no key of
// ours made (Vierermodell::Zufall).
std::vector<double> ZufallsSymbole(const std::vector<unsigned char>& klassen, const Vierermodell& m)
{
    const std::size_t n = std::min(klassen.size(), ViererFenster);
    std::vector<double> werte(n);
    // Before the text, as after a line break.
    int a = Buchstaben;
    int b = Buchstaben;
    int c = Buchstaben;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = Symbol(klassen[i]);
        werte[i] = m.Zufall(a, b, c, d);
        a = b;
        b = c;
        c = d;
    }
    return werte;
}

// Whether the plain text is prose at all weighs untempered, unlike the keys against each other:
// over a whole text the runs of four predict prose as well as they were counted to, and the
// stretches of random symbols (Gemischt) take the odd runs that made tempering necessary.
constexpr double GewichtProsa = 1.0;

// Prose holds names, commands and code that no language model knows: the plain text is taken
// as stretches of the language and stretches of random symbols, switching between them at
// these rates a symbol.
constexpr double InsFremde = 0.01;
constexpr double InsText = 0.1;
constexpr double TextAmAnfang = 0.9;

// ln P(text | language, shifts), weighed by GewichtProsa, with the plain text's stretches of
// the language and of random symbols (ZufallsSymbole) summed out.
double Gemischt(const Viererbewertung& b, std::span<const int> v, std::span<const double> zufall)
{
    const double bleibtText = std::log(1 - InsFremde);
    const double wirdFremd = std::log(InsFremde);
    const double bleibtFremd = std::log(1 - InsText);
    const double wirdText = std::log(InsText);
    double text = std::log(TextAmAnfang);
    double fremd = std::log(1 - TextAmAnfang);
    for (std::size_t k = 0; k < b.Laenge(); ++k) {
        const double t = LogSumme(text + bleibtText, fremd + wirdText);
        const double f = LogSumme(text + wirdFremd, fremd + bleibtFremd);
        text = t + GewichtProsa * b.Lauf(v, k);
        fremd = f + GewichtProsa * zufall[k];
    }
    return LogSumme(text, fremd);
}

struct Viererkandidat
{
    std::size_t suche; // index into the languages and periods
    std::vector<int> v;
    double wert; // tempered value and the key's own prior
};

// Weighs the triple chain's best keys of every language and period again under the runs of
// four, after a climb from the best key of any letters. The posterior of the best key counts
// the keys around each mode (every slot's shifts, the slots taken as independent), the key
// words found, and the chance that the text is no ciphertext of ours at all.
Fund Verfeinere(const std::vector<unsigned char>& klassen, const std::vector<std::size_t>& stellen,
                const std::vector<std::unique_ptr<Dreiersuche>>& suchen,
                std::span<const Sprache> sprachen, const std::vector<Sprache>& sprachenDerSuchen,
                const std::vector<Dreierkette>& dreierketten, const Wortschatz* wortschatz,
                double vorwissenKette, double vorwissenZufall)
{
    std::vector<std::unique_ptr<Viererbewertung>> bewertungen;
    std::vector<Schluesselvorwissen> vorwissen;
    std::vector<Viererkandidat> kandidaten;
    // per language and period the climbed key, the keys around it and their mass
    std::vector<Viererkandidat> moden;
    double gesamt = MinusUnendlich;
    const auto WoerterFuer = [&](const std::vector<int>& v) {
        return wortschatz != nullptr
                   ? wortschatz->WoerterFuer(std::span<const int>(v.data(), v.size() - 1))
                   : 0;
    };
    for (std::size_t i = 0; i < suchen.size(); ++i) {
        const int periode = dreierketten[i].periode;
        bewertungen.push_back(std::make_unique<Viererbewertung>(
            klassen, periode, Vierermodell::Fuer(sprachenDerSuchen[i])));
        const Viererbewertung& b = *bewertungen.back();
        const int belegt = static_cast<int>(
            std::count(dreierketten[i].belegt.begin(), dreierketten[i].belegt.end(), true));
        vorwissen.push_back(Vorwissen(wortschatz, periode - 1, belegt));
        const Schluesselvorwissen& vw = vorwissen.back();

        std::vector<int> v = suchen[i]->BesterZufall();
        if (v.size() != static_cast<std::size_t>(periode)) {
            continue;
        }
        Klettere(b, v);
        const double wert = GewichtVierer * b.Gesamt(v) + vorwissenKette;
        moden.push_back({i, v, wert + vw.zufall + Umgebung(b, v, false)});
        if (const int w = WoerterFuer(v); w > 0) {
            gesamt = LogSumme(gesamt, wert + vw.jeWort + std::log(w));
        }
        kandidaten.push_back({i, v, wert + vw.Fuer(WoerterFuer(v))});

        for (std::vector<int>& wort : suchen[i]->BesteWoerter()) {
            if (wort == v) {
                continue;
            }
            const double wertWort = GewichtVierer * b.Gesamt(wort) + vorwissenKette;
            const int w = WoerterFuer(wort);
            gesamt = LogSumme(gesamt, wertWort + vw.Fuer(w));
            kandidaten.push_back({i, std::move(wort), wertWort + vw.Fuer(w)});
        }
    }
    if (kandidaten.empty()) {
        return {};
    }
    // Weighing neighbouring slots together costs time; only the modes that weigh count.
    double schwerster = MinusUnendlich;
    for (const Viererkandidat& m : moden) {
        schwerster = std::max(schwerster, m.wert);
    }
    for (Viererkandidat& m : moden) {
        const Viererbewertung& b = *bewertungen[m.suche];
        if (b.Laenge() <= PaarFenster && m.wert >= schwerster - PaarSpielraum) {
            m.wert += Umgebung(b, m.v, true) - Umgebung(b, m.v, false);
        }
        gesamt = LogSumme(gesamt, m.wert);
    }
    const Viererkandidat& beste = *std::max_element(
        kandidaten.begin(), kandidaten.end(), [](auto& a, auto& b) { return a.wert < b.wert; });
    // A text that is no ciphertext of ours, weighed on the same symbols as the keys: the
    // triple chain's view of it would set one model against another. Against it, the keys
    // weigh as the best one's plain text does as prose, which may hold stretches no language
    // model knows.
    double zufall = MinusUnendlich;
    std::vector<double> zufallBeste;
    for (const Sprache sprache : sprachen) {
        std::vector<double> z = ZufallsSymbole(klassen, Vierermodell::Fuer(sprache));
        const double summe = std::accumulate(z.begin(), z.end(), 0.0);
        zufall = LogSumme(zufall, GewichtProsa * summe + vorwissenZufall);
        if (sprache == sprachenDerSuchen[beste.suche]) {
            zufallBeste = std::move(z);
        }
    }
    const Viererbewertung& besteBewertung = *bewertungen[beste.suche];
    const double laeufe = besteBewertung.Gesamt(beste.v);
    const double prosa =
        std::max(GewichtProsa * laeufe, Gemischt(besteBewertung, beste.v, zufallBeste));
    const double keinText =
        std::exp(zufall - LogSumme(gesamt - GewichtVierer * laeufe + prosa, zufall));

    // The keys of every language and period that decrypt the text as the best one does.
    double masse = MinusUnendlich;
    for (std::size_t i = 0; i < suchen.size(); ++i) {
        const auto gleich = Gleichwertig(beste.v, dreierketten[i].periode, stellen);
        if (!gleich) {
            continue;
        }
        const Viererbewertung& b = *bewertungen[i];
        masse = LogSumme(masse, GewichtVierer * b.Gesamt(*gleich) + vorwissenKette +
                                    vorwissen[i].Fuer(WoerterFuer(*gleich)));
    }
    Fund fund;
    fund.Vertieft = true;
    fund.Schritt = 3;
    fund.Verschiebungen = beste.v;
    fund.Textsprache = sprachenDerSuchen[beste.suche];
    fund.Buchstaben = stellen.size();
    const std::vector<bool>& belegt = dreierketten[beste.suche].belegt;
    const Zeile andere = AndereSchluessel(
        wortschatz, beste.v, static_cast<int>(std::count(belegt.begin(), belegt.end(), true)));
    fund.Sicherheit = std::min(1.0, std::exp(masse - gesamt)) * (1 - keinText) *
                      LetzterPlatzPasstVierer(*bewertungen[beste.suche], beste.v, andere);
    fund.Ergebnis = fund.Sicherheit >= Schwelle ? Ausgang::Gefunden : Ausgang::Unsicher;
    return fund;
}

// The second step over the start of the text.
Fund Vertiefe(const std::vector<Zeichen>& alle, std::span<const Sprache> sprachen,
              const std::vector<Kette>& ketten, const Wortschatz* wortschatz)
{
    const std::size_t n = std::min(alle.size(), VertiefungsFenster);
    std::vector<unsigned char> klassen(n);
    std::vector<std::size_t> stellen;
    for (std::size_t i = 0; i < n; ++i) {
        klassen[i] =
            alle[i].buchstabe >= 0 ? static_cast<unsigned char>(alle[i].buchstabe) : alle[i].klasse;
        if (alle[i].buchstabe >= 0) {
            stellen.push_back(i);
        }
    }
    const auto anzahlSprachen = static_cast<double>(sprachen.size());
    const double anzahlPerioden = GroesstePeriode - KleinstePeriode + 1;
    const double vorwissenKette = std::log((1 - ZufallsAnteil) / (anzahlSprachen * anzahlPerioden));
    const double vorwissenZufall = std::log(ZufallsAnteil / anzahlSprachen);

    std::vector<Dreierkette> dreierketten;
    std::vector<std::unique_ptr<Dreiersuche>> suchen;
    std::vector<Sprache> sprachenDerSuchen;
    double gesamt = MinusUnendlich;
    for (const Kette& kette : ketten) {
        const Sprachmodell& m = Sprachmodell::Fuer(kette.sprache);
        // Which shifts the pair chain leaves worth a look, and which slots hold a letter, over
        // the same stretch of text.
        std::vector<std::array<bool, Buchstaben>> erlaubt(kette.periode - 1);
        const std::vector<Zeile> rand = Randmaxima(kette);
        double bester = MinusUnendlich;
        for (const Zeile& z : rand) {
            bester = std::max(bester, *std::max_element(z.begin(), z.end()));
        }
        for (std::size_t j = 0; j < rand.size(); ++j) {
            for (int s = 0; s < Buchstaben; ++s) {
                erlaubt[j][s] = rand[j][s] >= bester - Spielraum;
            }
            erlaubt[j][kette.beste[j]] = true;
        }
        std::vector<bool> belegt(kette.periode - 1, false);
        for (const std::size_t i : stellen) {
            const auto slot = i % static_cast<std::size_t>(kette.periode);
            if (slot + 1 < static_cast<std::size_t>(kette.periode)) {
                belegt[slot] = true;
            }
        }
        suchen.push_back(std::make_unique<Dreiersuche>(klassen, m, wortschatz));
        suchen.back()->Suche(kette.periode, erlaubt, belegt);
        sprachenDerSuchen.push_back(kette.sprache);
    }
    // The key words, the most promising period first: a word key that explains the text well
    // leaves the others of all periods far behind, and they need not be summed.
    double bester = MinusUnendlich;
    for (const auto& suche : suchen) {
        bester = std::max(bester, suche->BesterWert());
    }
    std::vector<std::size_t> reihe(suchen.size());
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        reihe[i] = i;
    }
    std::sort(reihe.begin(), reihe.end(), [&](std::size_t a, std::size_t b) {
        return suchen[a]->WortObergrenze() > suchen[b]->WortObergrenze();
    });
    for (const std::size_t i : reihe) {
        if (suchen[i]->WortObergrenze() < bester - WortSpielraum) {
            continue;
        }
        suchen[i]->Woerter(bester - WortSpielraum);
        bester = std::max(bester, suchen[i]->BesterWert());
    }
    for (std::size_t i = 0; i < suchen.size(); ++i) {
        Dreierkette k = suchen[i]->Befund();
        k.sprache = sprachenDerSuchen[i];
        k.evidenz += vorwissenKette;
        k.besterWert += vorwissenKette;
        gesamt = LogSumme(gesamt, k.evidenz);
        dreierketten.push_back(std::move(k));
    }
    double keinText = MinusUnendlich;
    for (const Sprache sprache : sprachen) {
        const Sprachmodell& m = Sprachmodell::Fuer(sprache);
        double zufall = 0;
        int vorvorher = Leerraum;
        int vorher = Leerraum;
        for (const unsigned char k : klassen) {
            zufall += m.Zufallsdreier(vorvorher, vorher, k);
            vorvorher = vorher;
            vorher = k;
        }
        keinText = LogSumme(keinText, GewichtDreier * zufall + vorwissenZufall);
    }
    gesamt = LogSumme(gesamt, keinText);

    const Dreierkette& beste =
        *std::max_element(dreierketten.begin(), dreierketten.end(),
                          [](auto& a, auto& b) { return a.besterWert < b.besterWert; });
    Fund fund;
    fund.Vertieft = true;
    fund.Schritt = 2;
    fund.Verschiebungen = beste.beste;
    fund.Textsprache = beste.sprache;
    fund.Buchstaben = stellen.size();

    double masse = MinusUnendlich;
    for (const Dreierkette& k : dreierketten) {
        if (const auto gleich = Gleichwertig(beste.beste, k.periode, stellen)) {
            const int laenge = k.periode - 1;
            const int belegt = static_cast<int>(std::count(k.belegt.begin(), k.belegt.end(), true));
            const Schluesselvorwissen vorwissen = Vorwissen(wortschatz, laenge, belegt);
            const std::span<const int> wort(gleich->data(), static_cast<std::size_t>(laenge));
            const int woerter = wortschatz != nullptr ? wortschatz->WoerterFuer(wort) : 0;
            masse = LogSumme(
                masse, GewichtDreier * Bewerte(klassen, Sprachmodell::Fuer(k.sprache), *gleich) +
                           vorwissen.Fuer(woerter) + vorwissenKette);
        }
    }
    const int belegt = static_cast<int>(std::count(beste.belegt.begin(), beste.belegt.end(), true));
    const double lpp =
        LetzterPlatzPasstDreier(klassen, Sprachmodell::Fuer(beste.sprache), beste.beste,
                                AndereSchluessel(wortschatz, beste.beste, belegt));
    fund.Sicherheit = std::min(1.0, std::exp(masse - gesamt)) * lpp;
    fund.Ergebnis = Ergebnis(beste.belegt, fund.Sicherheit);
    if (fund.Ergebnis != Ausgang::Unsicher) {
        return fund;
    }
    Fund feiner = Verfeinere(klassen, stellen, suchen, sprachen, sprachenDerSuchen, dreierketten,
                             wortschatz, vorwissenKette, vorwissenZufall);
    return feiner.Verschiebungen.empty() ? fund : feiner;
}

} // namespace

Fund SucheSchluessel(std::string_view geheimtext, std::span<const Sprache> sprachen,
                     const Wortquelle& woerter)
{
    const std::vector<Zeichen> zeichen = Zerlege(geheimtext);
    std::vector<std::size_t> stellen;
    for (std::size_t i = 0; i < zeichen.size(); ++i) {
        if (zeichen[i].buchstabe >= 0) {
            stellen.push_back(i);
        }
    }
    Fund fund;
    fund.Buchstaben = stellen.size();
    if (stellen.empty() || sprachen.empty()) {
        return fund;
    }

    const auto anzahlSprachen = static_cast<double>(sprachen.size());
    const double anzahlPerioden = GroesstePeriode - KleinstePeriode + 1;
    const double vorwissenKette = std::log((1 - ZufallsAnteil) / (anzahlSprachen * anzahlPerioden));
    const double vorwissenZufall = std::log(ZufallsAnteil / anzahlSprachen);

    std::vector<Zaehlung> zaehlungen;
    for (int p = KleinstePeriode; p <= GroesstePeriode; ++p) {
        zaehlungen.push_back(Zaehle(zeichen, p));
    }
    const Grundterme grund = ZaehleGrund(zeichen, zaehlungen.front());

    std::vector<Kette> ketten;
    double gesamt = MinusUnendlich;
    for (const Sprache sprache : sprachen) {
        const Sprachmodell& m = Sprachmodell::Fuer(sprache);
        const auto drehung = std::make_unique<Drehung>(Drehe(m));
        double andere = 0;
        double zufall = 0;
        for (int a = 0; a < Andere; ++a) {
            for (int b = 0; b < Andere; ++b) {
                const int n = grund.andere[a][b];
                andere += n * m.Paar(Buchstaben + a, Buchstaben + b);
                zufall += n * m.Zufallspaar(Buchstaben + a, Buchstaben + b);
            }
            zufall += grund.vorBuchstabe[a] * m.Zufallspaar(Buchstaben + a, 0) +
                      grund.nachBuchstabe[a] * m.Zufallspaar(0, Buchstaben + a);
        }
        zufall += grund.paareBuchstabe * m.Zufallspaar(0, 0);
        gesamt = LogSumme(gesamt, Gewicht * zufall + vorwissenZufall);
        for (const Zaehlung& z : zaehlungen) {
            Kette k = BildeKette(z, m, *drehung);
            k.sprache = sprache;
            k.fest += andere;
            Gewichte(k);
            k.vorwissen = vorwissenKette;
            Werte(k);
            gesamt = LogSumme(gesamt, k.evidenz);
            ketten.push_back(std::move(k));
        }
    }

    const Kette& beste = *std::max_element(
        ketten.begin(), ketten.end(), [](auto& a, auto& b) { return a.besterWert < b.besterWert; });
    fund.Verschiebungen = beste.beste;
    fund.Textsprache = beste.sprache;

    double masse = MinusUnendlich;
    for (const Kette& k : ketten) {
        if (const auto gleich = Gleichwertig(beste.beste, k.periode, stellen)) {
            masse = LogSumme(masse, Wert(k, *gleich));
        }
    }
    const auto periode = static_cast<std::size_t>(beste.periode - KleinstePeriode);
    fund.Sicherheit =
        std::min(1.0, std::exp(masse - gesamt)) *
        LetzterPlatzPasst(zaehlungen[periode], Sprachmodell::Fuer(beste.sprache), beste.beste);

    fund.Ergebnis = Ergebnis(beste.belegt, fund.Sicherheit);
    // A key the pair chain is only just sure of on a text the later steps see whole is asked
    // of them as well, and stands only where their best key decrypts alike: on held-back
    // fortunes of 150 characters the chain once reported a wrong key at 99.7 %.
    const bool knapp = fund.Sicherheit < PaareGanzSicher && zeichen.size() <= VertiefungsFenster;
    if (fund.Ergebnis == Ausgang::Gefunden && !knapp) {
        return fund;
    }
    // The pair chain saw the whole text; the second step sees its start.
    if (stellen.front() >= VertiefungsFenster) {
        return fund;
    }
    Fund tief = Vertiefe(zeichen, sprachen, ketten, woerter ? woerter() : nullptr);
    tief.Buchstaben = stellen.size();
    // Where both agree on the text, the pair chain's key stands.
    if (fund.Ergebnis == Ausgang::Gefunden &&
        Gleichwertig(tief.Verschiebungen, static_cast<int>(fund.Verschiebungen.size()), stellen) ==
            fund.Verschiebungen) {
        return fund;
    }
    return tief;
}

} // namespace velmora::analyse
