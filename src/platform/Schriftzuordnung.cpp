#include "platform/Schriftzuordnung.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <array>

namespace velmora {

namespace {

struct Zuordnung
{
    const char16_t* Entwurf;
    std::array<const char16_t*, 3> Kandidaten;
    QFont::StyleHint Art;
};

// clang-format off
constexpr Zuordnung Zuordnungen[] = {
    {u"MS Sans Serif",     {u"Liberation Sans", u"DejaVu Sans", u"Nimbus Sans"},        QFont::SansSerif},
    {u"Times New Roman",   {u"Liberation Serif", u"Nimbus Roman", u"DejaVu Serif"},     QFont::Serif},
    {u"Sherrif Script DB", {u"Z003", u"URW Chancery L", u"TeX Gyre Chorus"},            QFont::Cursive},
};
// clang-format on

QString Waehle(const Zuordnung& z)
{
    // A family installed by several foundries is listed as "Z003 [URW]", "Z003 [UKWN]", ….
    QStringList installiert = QFontDatabase::families();
    for (QString& familie : installiert) {
        familie = familie.section(QStringLiteral(" ["), 0, 0);
    }
    for (const char16_t* kandidat : z.Kandidaten) {
        const QString name = QString::fromUtf16(kandidat);
        if (installiert.contains(name, Qt::CaseInsensitive)) {
            return name;
        }
    }
    // None of the list: the family the system's font matching gives for the kind, asked
    // without a name so that no fallback for a missing name decides.
    QFont art;
    art.setFamilies({});
    art.setStyleHint(z.Art);
    return QFontInfo(art).family();
}

} // namespace

QString Schriftfamilie(const QString& entwurf)
{
    for (const Zuordnung& z : Zuordnungen) {
        if (entwurf.compare(QString::fromUtf16(z.Entwurf), Qt::CaseInsensitive) == 0) {
            return Waehle(z);
        }
    }
    return entwurf;
}

QFont MitErsatzschrift(const QFont& schrift, const QString& ersatz)
{
    const QString eigene = schrift.family();
    QFont allein(schrift);
    allein.setFamilies({eigene});
    const QString gefunden = QFontInfo(allein).family();
    QStringList familien{eigene};
    if (!gefunden.isEmpty() && gefunden.compare(eigene, Qt::CaseInsensitive) != 0 &&
        gefunden.compare(ersatz, Qt::CaseInsensitive) != 0) {
        familien << gefunden;
    }
    familien << ersatz;
    QFont ergebnis(schrift);
    ergebnis.setFamilies(familien);
    return ergebnis;
}

void RichteSchriftzuordnungEin()
{
    for (const Zuordnung& z : Zuordnungen) {
        const QString entwurf = QString::fromUtf16(z.Entwurf);
        QFont::removeSubstitutions(entwurf);
        QFont::insertSubstitution(entwurf, Waehle(z));
    }
}

} // namespace velmora
