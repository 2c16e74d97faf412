#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace velmora::test {

// A FAT file system as on a USB stick: an image made by mkfs.vfat and mounted through FUSE by
// fusefat, removed with everything on it. Where the machine has no FUSE, Grund() says so and
// the test skips; anything else that goes wrong fails it.
class FatAbbild
{
public:
    FatAbbild()
    {
        // A user mounts through the set-user-ID fusermount, which opens the device as root.
        struct stat fuse
        {
        };
        if (::stat("/dev/fuse", &fuse) != 0 || !S_ISCHR(fuse.st_mode)) {
            m_Grund = "no FUSE on this machine (no /dev/fuse)";
            return;
        }
        const char* basis = std::getenv("TMPDIR");
        std::string muster = std::string(basis != nullptr && *basis != '\0' ? basis : "/tmp") +
                             "/velmora-fat.XXXXXX";
        if (::mkdtemp(muster.data()) == nullptr) {
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        }
        m_Ordner = muster;
        m_Wurzel = m_Ordner + "/stick";
        std::filesystem::create_directory(m_Wurzel);
        const std::string bild = "'" + m_Ordner + "/stick.img'";
        if (std::system(("truncate -s 32M " + bild + " && mkfs.vfat -F 16 " + bild +
                         " >/dev/null && fusefat -o rw+ " + bild + " '" + m_Wurzel + "'")
                            .c_str()) != 0) {
            Entferne();
            throw std::runtime_error("mkfs.vfat or fusefat failed (build.sh test installs them)");
        }
        m_Eingehaengt = true;
        struct statfs info
        {
        };
        if (::statfs(m_Wurzel.c_str(), &info) != 0 || info.f_type != 0x65735546) {
            // fusefat says nothing in its exit status when it cannot mount.
            const std::string wurzel = m_Wurzel;
            Entferne();
            throw std::runtime_error("the FAT image is not mounted at " + wurzel);
        }
    }
    ~FatAbbild() { Entferne(); }
    FatAbbild(const FatAbbild&) = delete;
    FatAbbild& operator=(const FatAbbild&) = delete;

    // Empty where the file system is mounted; else why not.
    const std::string& Grund() const { return m_Grund; }
    // The mounted file system's top folder.
    const std::string& Wurzel() const { return m_Wurzel; }
    std::string operator/(const std::string& name) const { return m_Wurzel + "/" + name; }

private:
    void Entferne()
    {
        if (m_Eingehaengt) {
            [[maybe_unused]] const int r =
                std::system(("fusermount -u '" + m_Wurzel + "' 2>/dev/null || fusermount -uz '" +
                             m_Wurzel + "'")
                                .c_str());
            m_Eingehaengt = false;
        }
        if (!m_Ordner.empty()) {
            std::error_code fehler;
            std::filesystem::remove_all(m_Ordner, fehler);
        }
    }

    std::string m_Grund;
    std::string m_Ordner;
    std::string m_Wurzel;
    bool m_Eingehaengt = false;
};

} // namespace velmora::test
