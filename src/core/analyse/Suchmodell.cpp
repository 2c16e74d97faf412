/*
 * Turns ciphertext into per-character letters or plain-byte classes, and holds the priors, the
 * last-slot test and the certainty that the key-search steps share. Zerlege runs first;
 * SchneideAus cuts its output to the stretch a step reads. VorwissenFuer, Vorwissen and
 * AndereSchluessel give log priors. NullVorAnderen, Gleichwertig, Sicherheit and Ergebnis turn a
 * step's weights into its result.
 */
#include "core/analyse/Suchmodell.h"

#include "core/analyse/Woerterbuch.h"
#include "core/cipher/Ziffern.h"

#include <span>

namespace velmora::analyse::intern {

std::vector<Zeichen> Zerlege(std::string_view text)
{
    std::vector<Zeichen> zeichen(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int k = Klasse(b);
        if (k < Buchstaben) {
            zeichen[i] = {static_cast<signed char>(k), 0};
        } else {
            // A non-letter gets the class of the byte the digit-swap table maps it to, so the
            // class describes the plain byte.
            zeichen[i] = {-1, static_cast<unsigned char>(Klasse(ZiffernTauschTabelle.Ziel[b]))};
        }
    }
    return zeichen;
}

Ausschnitt SchneideAus(const std::vector<Zeichen>& zeichen, std::size_t laenge)
{
    // A text shorter than laenge is taken whole.
    const std::size_t n = std::min(zeichen.size(), laenge);
    Ausschnitt a;
    a.klassen.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        a.klassen[i] = zeichen[i].buchstabe >= 0 ? static_cast<unsigned char>(zeichen[i].buchstabe)
                                                 : zeichen[i].klasse;
        if (zeichen[i].buchstabe >= 0) {
            a.stellen.push_back(i);
        }
    }
    return a;
}

Grundvorwissen VorwissenFuer(std::size_t sprachen)
{
    const auto anzahlSprachen = static_cast<double>(sprachen);
    // The two results split ZufallsAnteil evenly: with two languages, zufall is ln(0.5 / 2) = ln
    // 0.25.
    const double anzahlPerioden = GroesstePeriode - KleinstePeriode + 1;
    return {std::log((1 - ZufallsAnteil) / (anzahlSprachen * anzahlPerioden)),
            std::log(ZufallsAnteil / anzahlSprachen)};
}

Schluesselvorwissen Vorwissen(const Wortschatz* wortschatz, int laenge, int belegt)
{
    const std::size_t n = wortschatz != nullptr && laenge <= static_cast<int>(MaxSchluesselwort)
                              ? wortschatz->Woerter(static_cast<std::size_t>(laenge))
                              : 0;
    if (n == 0) {
        // Without words of this length, all prior weight goes to any letters, spread over the 26
        // shifts of each letter-holding slot.
        return {-belegt * Ln26, MinusUnendlich};
    }
    return {std::log(1 - WortAnteil) - belegt * Ln26,
            std::log(WortAnteil / (Buchstaben * static_cast<double>(n)))};
}

double NullVorAnderen(const Zeile& wert, const Zeile& vorwissen)
{
    // Shift 0 also comes from another cipher whose last slot is 0, so that share of
    // AndereChiffreAnteil joins ours. With GleichVerteilt, shift 0 gets 0.5 + 0.5/26 and each
    // other shift 0.5/26.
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

Zeile GleichVerteilt()
{
    Zeile z;
    z.fill(-Ln26);
    return z;
}

Zeile AndereSchluessel(const Wortschatz* wortschatz, std::vector<int> v, int belegt)
{
    // The last entry of v is the fixed slot, so our key's free part is one shorter than v.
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
        // v is a copy, so trying every last letter leaves the caller's key untouched.
        v.back() = s;
        z[s] = ander.Fuer(WoerterFuer(v.size())) - unser;
    }
    return z;
}

std::optional<std::vector<int>> Gleichwertig(const std::vector<int>& beste, int periode,
                                             const std::vector<std::size_t>& stellen)
{
    const auto p = beste.size();
    const auto q = static_cast<std::size_t>(periode);
    std::vector<int> ergebnis(q, -1);
    // Our last slot must shift by 0; a letter there needing another shift rejects this period.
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
    // Example: beste {3,0} read at periode 4 with letters at 0 to 3 gives {3,0,3,0}.
    for (int& s : ergebnis) {
        s = std::max(s, 0);
    }
    return ergebnis;
}

double Sicherheit(double masse, double gesamt, double letzterPlatz, double keinText)
{
    // The share of all mass is capped at 1 before it is scaled by the last-slot and text chances.
    return std::min(1.0, std::exp(masse - gesamt)) * (1 - keinText) * letzterPlatz;
}

Ausgang Ergebnis(const std::vector<bool>& belegt, double sicherheit)
{
    // Any slot without a letter gives ZuKurz, however high the certainty.
    if (!std::all_of(belegt.begin(), belegt.end(), [](bool b) { return b; })) {
        return Ausgang::ZuKurz;
    }
    return sicherheit >= Schwelle ? Ausgang::Gefunden : Ausgang::Unsicher;
}

} // namespace velmora::analyse::intern
