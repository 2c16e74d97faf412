#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace velmora::cli {

// The size of the pieces the input is read and ciphered in, in place: large enough that the
// calls to the system cost little, small enough that the piece the system just copied is
// still in the second-level cache when the cipher walks it. Measured with
// `bench/run-cipher-bench.sh --benchmark_filter=BM_Strom`: 256 and 512 KiB were fastest,
// 64 KiB and below clearly slower, 1 MiB and more no better.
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

    // What the input is: file, pipe, terminal.
    const struct stat& Info() const { return m_Info; }

    // Up to anzahl bytes; 0 at the end. Throws Abbruch on a read failure.
    std::size_t Lies(char* ziel, std::size_t anzahl);
    // The next bytes up to hoechstens, fewer only where the input ends. Throws Abbruch on a
    // read failure.
    std::string LiesAnfang(std::size_t hoechstens);

private:
    std::string m_Pfad;
    int m_Fd = 0;
    bool m_Eigen = false;
    struct stat m_Info
    {
    };
};

} // namespace velmora::cli
