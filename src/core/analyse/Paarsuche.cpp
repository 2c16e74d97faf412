#include "core/analyse/Paarsuche.h"

#include <memory>

namespace velmora::analyse::intern {

namespace {

// Shifts whose letter frequencies alone trail the best shift of their slot by more than
// this (natural log) are left out of the chain; they never win and weigh nothing.
constexpr double Rand = 30.0;

// The weight of the text's evidence in every likelihood. A first-order chain takes each
// letter pair as news, though words and their endings repeat what it has already seen, and so
// it grows too sure on short texts: on fortunes and manual pages of 100 to 150 characters,
// wrong keys above Schwelle fell from 11 to 4 in 8,000 at 0.8, while texts of 200 characters
// and more keep their recovery rate.
constexpr double Gewicht = 0.8;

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

} // namespace

Paarbefund SucheMitPaaren(const std::vector<Zeichen>& zeichen,
                          const std::vector<std::size_t>& stellen,
                          std::span<const Sprache> sprachen)
{
    const Grundvorwissen grundvorwissen = VorwissenFuer(sprachen.size());

    std::vector<Zaehlung> zaehlungen;
    for (int p = KleinstePeriode; p <= GroesstePeriode; ++p) {
        zaehlungen.push_back(Zaehle(zeichen, p));
    }
    const Grundterme grund = ZaehleGrund(zeichen, zaehlungen.front());

    Paarbefund befund;
    std::vector<Kette>& ketten = befund.ketten;
    double gesamt = MinusUnendlich;
    double keinText = MinusUnendlich;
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
        keinText = LogSumme(keinText, Gewicht * zufall + grundvorwissen.zufall);
        gesamt = LogSumme(gesamt, Gewicht * zufall + grundvorwissen.zufall);
        for (const Zaehlung& z : zaehlungen) {
            Kette k = BildeKette(z, m, *drehung);
            k.sprache = sprache;
            k.fest += andere;
            Gewichte(k);
            k.vorwissen = grundvorwissen.kette;
            Werte(k);
            gesamt = LogSumme(gesamt, k.evidenz);
            ketten.push_back(std::move(k));
        }
    }

    const Kette& beste = *std::max_element(
        ketten.begin(), ketten.end(), [](auto& a, auto& b) { return a.besterWert < b.besterWert; });
    Fund& fund = befund.fund;
    fund.Verschiebungen = beste.beste;
    fund.Textsprache = beste.sprache;

    double masse = MinusUnendlich;
    for (const Kette& k : ketten) {
        if (const auto gleich = Gleichwertig(beste.beste, k.periode, stellen)) {
            masse = LogSumme(masse, Wert(k, *gleich));
        }
    }
    const auto periode = static_cast<std::size_t>(beste.periode - KleinstePeriode);
    fund.LetzterPlatz =
        LetzterPlatzPasst(zaehlungen[periode], Sprachmodell::Fuer(beste.sprache), beste.beste);
    fund.KeinText = std::exp(keinText - gesamt);
    fund.Sicherheit = Sicherheit(masse, gesamt, fund.LetzterPlatz);
    fund.Ergebnis = Ergebnis(beste.belegt, fund.Sicherheit);
    return befund;
}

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

} // namespace velmora::analyse::intern
