#include "core/text/Datei.h"

#include <QFile>

namespace velmora {

std::string Systempfad(const QString& pfad)
{
    return QFile::encodeName(pfad).toStdString();
}

std::string LeseDatei(const QString& pfad, std::size_t grenze)
{
    return LeseDatei(Systempfad(pfad), grenze);
}

void SchreibeDatei(const QString& pfad, std::string_view text, Zeilenende umbruch)
{
    SchreibeDatei(Systempfad(pfad), text, umbruch);
}

void LoescheDatei(const QString& pfad)
{
    LoescheDatei(Systempfad(pfad));
}

} // namespace velmora
