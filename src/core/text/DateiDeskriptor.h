#pragma once

#include "core/text/DateiFehler.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace velmora {

// An open file descriptor, closed on every way out.
class DateiDeskriptor
{
public:
    explicit DateiDeskriptor(int fd) : m_Fd(fd) {}
    ~DateiDeskriptor()
    {
        if (m_Fd >= 0) {
            ::close(m_Fd);
        }
    }
    DateiDeskriptor(const DateiDeskriptor&) = delete;
    DateiDeskriptor& operator=(const DateiDeskriptor&) = delete;
    int Fd() const { return m_Fd; }

    // Some file systems (NFS) report a failed write only when the file is closed.
    bool Schliesse()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

    // Up to hoechstens bytes from where the file stands; fewer where it ends before.
    std::string LiesHoechstens(std::size_t hoechstens, const QString& pfad) const
    {
        std::string bytes(hoechstens, '\0');
        std::size_t gelesen = 0;
        while (gelesen < hoechstens) {
            const ssize_t n = ::read(m_Fd, bytes.data() + gelesen, hoechstens - gelesen);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw FehlerAusErrno(errno, pfad);
            }
            if (n == 0) {
                break;
            }
            gelesen += static_cast<std::size_t>(n);
        }
        bytes.resize(gelesen);
        return bytes;
    }

private:
    int m_Fd;
};

} // namespace velmora
