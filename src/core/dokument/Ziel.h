#pragma once

#include <string>
#include <sys/stat.h>

namespace velmora {

// Where a name to be written leads, after every symbolic link on its last component.
struct Ziel
{
    enum class Art {
        // A descriptor this process already holds (/dev/stdout, /dev/fd/N, /proc/self/fd/N):
        // written like standard output, so >> appends and a shell group keeps its lines.
        Deskriptor,
        // Something that is not a regular file (FIFO, terminal, device).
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
    }; // of an existing Datei or Geraet
};

// Follows the links of pfad on its last component, as open() would: a dangling link leads to
// the file it names, to be created. A link in a world-writable sticky folder (/tmp) is followed
// only where the kernel's protected_symlinks would follow it: the link belongs to the user or
// to the folder's owner. With deskriptoren, a name for a descriptor this process holds is
// taken as that descriptor. Sets fehler (an errno value) where pfad cannot be written.
Ziel LoeseZielAuf(const std::string& pfad, int& fehler, bool deskriptoren = false);

} // namespace velmora
