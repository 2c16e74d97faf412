#pragma once

#include <cerrno>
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

private:
    int m_Fd;
};

} // namespace velmora
