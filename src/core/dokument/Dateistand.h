#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace velmora {

// What a file on disk was when a program last read or wrote it, so that a later save can tell
// whether someone else changed or replaced it in between.
struct Dateistand
{
    dev_t Geraet = 0;
    ino_t Inode = 0;
    off_t Groesse = 0;
    timespec Geaendert{}; // the content's time, which anyone may set back
    timespec Status{};    // the change time, which only the system sets
    // FAT, exFAT and FUSE file systems: inode numbers may change while the file stays, and
    // times are kept to 2 s.
    bool Grob = false;
    // A digest of the bytes, for a file of at most GroessteGepruefte bytes.
    std::optional<std::size_t> Pruefsumme;

    // The same file with the same bytes, as far as can be told. A new time of the content
    // counts as a change, even where the bytes stayed (the file was touched); a new mode,
    // owner or link does not. A rewrite that put the old time back shows in the bytes, or,
    // for a file too large to read for it, in the change time that only the system sets.
    bool operator==(const Dateistand& ander) const;
};

inline constexpr off_t GroessteGepruefte = 16 << 20;

// The regular file at pfad as it is now (through links); none where there is none.
std::optional<Dateistand> LiesDateistand(const std::string& pfad);

// Whether another process holds a lock on the file at pfad (flock, or a POSIX write lock), as
// a program does that is writing it.
bool IstGesperrt(const std::string& pfad);

} // namespace velmora
