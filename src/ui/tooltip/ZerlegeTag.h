#pragma once

#include "ui/tooltip/TipInfo.h"

#include <QStringView>

#include <optional>

namespace velmora {

// Reads a tooltip tag such as "TT:[Neu] (BC:V/FC:B/FS:V)". Nothing where the tag holds no
// "TT:["; otherwise every field has a value, whatever the rest of the tag looks like.
std::optional<TipInfo> ZerlegeTag(QStringView tag);

} // namespace velmora
