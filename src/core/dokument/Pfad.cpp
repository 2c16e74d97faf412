/*
 * Splits a path at its last slash and keeps what lies before it.
 */
#include "core/dokument/Pfad.h"

namespace velmora {

std::string Ordner(const std::string& pfad)
{
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) {
        return ".";
    }
    // A slash at index 0, as in "/a", leaves "/", not an empty string.
    return schnitt == 0 ? "/" : pfad.substr(0, schnitt);
}

} // namespace velmora
