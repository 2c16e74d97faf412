// The key search on any bytes: it ends, its figures stay in range, a key it reports has one
// shift per slot of a period the cipher can have, and the last slot shifts by 0.
#include "core/analyse/Schluesselsuche.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace velmora::analyse;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* daten, std::size_t groesse)
{
    if (groesse == 0) {
        return 0;
    }
    // First byte: which languages; then the text.
    constexpr std::array<Sprache, 2> Beide{Sprache::Deutsch, Sprache::Englisch};
    const std::size_t anfang = daten[0] % 3;
    const std::span<const Sprache> sprachen(Beide.data() + (anfang == 2 ? 1 : 0),
                                            anfang == 0 ? 2 : 1);
    const std::string_view text(reinterpret_cast<const char*>(daten + 1), groesse - 1);

    const Fund fund = SucheSchluessel(text, sprachen);
    if (!(fund.Sicherheit >= 0 && fund.Sicherheit <= 1)) {
        std::abort();
    }
    if (fund.Buchstaben == 0) {
        if (fund.Ergebnis != Ausgang::ZuKurz || !fund.Verschiebungen.empty()) {
            std::abort();
        }
        return 0;
    }
    const auto periode = static_cast<int>(fund.Verschiebungen.size());
    if (periode < KleinstePeriode || periode > GroesstePeriode || fund.Verschiebungen.back() != 0) {
        std::abort();
    }
    for (const int s : fund.Verschiebungen) {
        if (s < 0 || s > 25) {
            std::abort();
        }
    }
    if ((fund.Ergebnis == Ausgang::Gefunden) != (fund.Sicherheit >= Schwelle) &&
        fund.Ergebnis != Ausgang::ZuKurz) {
        std::abort();
    }
    return 0;
}
