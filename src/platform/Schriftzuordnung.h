#pragma once

#include <QFont>
#include <QString>

namespace velmora {

// The design's Windows fonts ("MS Sans Serif", "Times New Roman", "Sherrif Script DB") as an
// installed font of the same kind: the first of a short list that is installed (the metric
// twins from fonts-liberation, the URW script face), else what the system gives for that kind.
// Any other name comes back as it is.
QString Schriftfamilie(const QString& entwurf);

// The font with a fallback family for characters it lacks (symbols, the editor's stand-ins for
// a lone CR or LF), placed after the family that really draws the text: a family that is not
// installed is followed by the system's match for it first, so that the fallback never draws
// letters.
QFont MitErsatzschrift(const QFont& schrift, const QString& ersatz);

// The same mapping for a font that names a design font anywhere, for instance one that a
// style sheet or a tooltip sets by name. Call once after the application object exists.
void RichteSchriftzuordnungEin();

} // namespace velmora
