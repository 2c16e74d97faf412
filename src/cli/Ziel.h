#pragma once

#include <string>
#include <sys/stat.h>

namespace velmora::cli {

// Where an OUTPUT name leads, after every symbolic link on its last component.
struct Ziel
{
    enum class Art {
        // A descriptor this process already holds (/dev/stdout, /dev/fd/N, /proc/self/fd/N):
        // written like standard output, so >> appends and a shell group keeps its lines.
        Deskriptor,
        // Something that is not a regular file (FIFO, terminal, device): opened and written.
        Geraet,
        // A regular file, or the name a new one gets: replaced as a whole.
        Datei,
    };

    Art art = Art::Datei;
    int fd = -1;      // Deskriptor
    std::string pfad; // Geraet and Datei: the name to open or to replace
    bool vorhanden = false;
    struct stat info
    {
    }; // of an existing Datei
};

// Follows the links of pfad, on the last component, as open() would: a dangling link leads to
// the file it names, to be created. Sets fehler (an errno value) where pfad cannot be written.
Ziel LoeseZielAuf(const std::string& pfad, int& fehler);

// The folder part of a path: "." for a bare name.
std::string Ordner(const std::string& pfad);

} // namespace velmora::cli
