#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace velmora::test {

// The bytes of the file at pfad, or "<fehlt>" where it cannot be read, so that a failed
// comparison shows which of the two it was.
inline QByteArray Lies(const QString& pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

inline bool Schreibe(const QString& pfad, const QByteArray& bytes)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           datei.write(bytes) == bytes.size();
}

} // namespace velmora::test
