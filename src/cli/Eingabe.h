#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

// The size of the pieces the input is read and ciphered in: large enough that the calls to
// the system cost little, small enough to stay in the second-level cache.
inline constexpr std::size_t StueckGroesse = 256 * 1024;

// A file or standard input, read as a stream.
class Eingabe
{
public:
    // "-" reads standard input. Throws Abbruch for a file that cannot be
    // opened and for a directory, before anything is read.
    explicit Eingabe(std::string pfad);
    ~Eingabe();
    Eingabe(const Eingabe&) = delete;
    Eingabe& operator=(const Eingabe&) = delete;

    // Up to anzahl bytes; 0 at the end. Throws Abbruch on a read failure.
    std::size_t Lies(char* ziel, std::size_t anzahl);

private:
    std::string m_Pfad;
    int m_Fd = 0;
    bool m_Eigen = false;
};

} // namespace velmora::cli
