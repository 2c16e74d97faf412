#include "core/analyse/Vierersuche.h"

#include "core/analyse/Woerterbuch.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>

namespace velmora::analyse::intern {

namespace {

// The weight of the text's evidence under the runs of four; see GewichtDreier in Dreiersuche. 0.6
// and 0.7 found alike on held-back fortunes and manual pages of 60 characters, with no wrong key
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
} // namespace

// Weighs the triple chain's best keys of every language and period again under the runs of
// four, after a climb from the best key of any letters. The posterior of the best key counts
// the keys around each mode (every slot's shifts, the slots taken as independent), the key
// words found, and the chance that the text is no ciphertext of ours at all.
Fund SucheMitVierern(const Ausschnitt& text, std::span<const Ausgangspunkt> punkte,
                     std::span<const Sprache> sprachen, const Wortschatz* wortschatz)
{
    const std::vector<unsigned char>& klassen = text.klassen;
    const std::vector<std::size_t>& stellen = text.stellen;
    const Grundvorwissen grundvorwissen = VorwissenFuer(sprachen.size());
    const double vorwissenKette = grundvorwissen.kette;
    const double vorwissenZufall = grundvorwissen.zufall;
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
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const int periode = punkte[i].periode;
        bewertungen.push_back(std::make_unique<Viererbewertung>(
            klassen, periode, Vierermodell::Fuer(punkte[i].sprache)));
        const Viererbewertung& b = *bewertungen.back();
        const int belegt =
            static_cast<int>(std::count(punkte[i].belegt.begin(), punkte[i].belegt.end(), true));
        vorwissen.push_back(Vorwissen(wortschatz, periode - 1, belegt));
        const Schluesselvorwissen& vw = vorwissen.back();

        std::vector<int> v = punkte[i].besterZufall;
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

        for (std::vector<int> wort : punkte[i].besteWoerter) {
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
        if (sprache == punkte[beste.suche].sprache) {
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
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const auto gleich = Gleichwertig(beste.v, punkte[i].periode, stellen);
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
    fund.Textsprache = punkte[beste.suche].sprache;
    fund.Buchstaben = stellen.size();
    const std::vector<bool>& belegt = punkte[beste.suche].belegt;
    const Zeile andere = AndereSchluessel(
        wortschatz, beste.v, static_cast<int>(std::count(belegt.begin(), belegt.end(), true)));
    fund.LetzterPlatz = LetzterPlatzPasstVierer(*bewertungen[beste.suche], beste.v, andere);
    fund.KeinText = keinText;
    fund.Sicherheit = Sicherheit(masse, gesamt, fund.LetzterPlatz, keinText);
    fund.Ergebnis = fund.Sicherheit >= Schwelle ? Ausgang::Gefunden : Ausgang::Unsicher;
    return fund;
}

} // namespace velmora::analyse::intern
