#pragma once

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
    timespec Geaendert{};

    bool operator==(const Dateistand& ander) const;
};

// The regular file at pfad as it is now (through links); none where there is none.
std::optional<Dateistand> LiesDateistand(const std::string& pfad);

// Whether another process holds a lock on the file at pfad (flock, or a POSIX write lock), as
// a program does that is writing it.
bool IstGesperrt(const std::string& pfad);

} // namespace velmora
