#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// The main window's caption while no file is named.
inline constexpr QStringView ProgrammTitel = u"Velmora";

// The caption for a current path: "Velmora  - " and the file name part of the path.
QString BildeTitel(const QString& aktuellerPfad);

} // namespace velmora
