#pragma once

#include <QString>

#include <string_view>

namespace velmora {

// Makes bytes the whole content of the file at pfad; the file keeps its owner, group and
// mode. Normally a new file beside it takes the old one's place at once, so that a failure
// leaves the old file as it was and no temporary file behind. Where that way would change the
// owner or group, split the file from its other hard links, or where the folder takes no new
// file, the bytes go into the file itself, after a check that the disk has room; should
// writing fail half-way, the old bytes are put back where the file can be read. A missing
// file is created (0666 less the umask); a symbolic link is followed to its target, which is
// created if missing. A pipe, device or folder is refused. Throws DateiFehler.
void SchreibeBytes(const QString& pfad, std::string_view bytes);

} // namespace velmora
