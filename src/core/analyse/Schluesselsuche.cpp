#include "core/analyse/Schluesselsuche.h"

#include "core/analyse/Vierersuche.h"

namespace velmora::analyse {

namespace {

// Below this, a key the pair chain reports goes to the later steps as well.
constexpr double PaareGanzSicher = 0.999;

} // namespace

// One model, three searches under ever longer chains: each later step runs only where the one
// before it is not sure, over the start of the text, for each costs more than the last.
Fund SucheSchluessel(std::string_view geheimtext, std::span<const Sprache> sprachen,
                     const Wortquelle& woerter)
{
    using namespace intern;
    const std::vector<Zeichen> zeichen = Zerlege(geheimtext);
    std::vector<std::size_t> stellen;
    for (std::size_t i = 0; i < zeichen.size(); ++i) {
        if (zeichen[i].buchstabe >= 0) {
            stellen.push_back(i);
        }
    }
    if (stellen.empty() || sprachen.empty()) {
        Fund fund;
        fund.Buchstaben = stellen.size();
        return fund;
    }

    Paarbefund paare = SucheMitPaaren(zeichen, stellen, sprachen);
    Fund& fund = paare.fund;
    fund.Buchstaben = stellen.size();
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
    const Wortschatz* wortschatz = woerter ? woerter() : nullptr;
    const Ausschnitt anfang = SchneideAus(zeichen, VertiefungsFenster);
    Dreierbefund dreier = SucheMitDreiern(anfang, sprachen, paare.ketten, wortschatz);
    Fund tief = dreier.fund;
    if (tief.Ergebnis == Ausgang::Unsicher) {
        Fund feiner = SucheMitVierern(anfang, dreier.punkte, sprachen, wortschatz);
        if (!feiner.Verschiebungen.empty()) {
            tief = std::move(feiner);
        }
    }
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
