#pragma once

#include <QString>

#include <exception>
#include <string>

namespace velmora {

// A failure numbered as the classic run-time errors, so that a command can test the few
// numbers it treats apart, with a German description for the message box.
class Laufzeitfehler : public std::exception
{
public:
    Laufzeitfehler(int nummer, QString beschreibung);

    int Nummer() const noexcept { return m_Nummer; }
    const QString& Beschreibung() const noexcept { return m_Beschreibung; }

    // The description in UTF-8.
    const char* what() const noexcept override { return m_Utf8.c_str(); }

private:
    int m_Nummer;
    QString m_Beschreibung;
    std::string m_Utf8;
};

} // namespace velmora
