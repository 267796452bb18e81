#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>

namespace Platform::X11
{

/// Lets one thread interrupt another's wait for a file descriptor.
class Wakeup
{
public:
    Wakeup() = default;
    ~Wakeup() { close(m_event); }

    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Signal() const { eventfd_write(m_event, 1); }

    /// Blocks until `descriptor` can be read (true) or until Signal was called (false unless both hold).
    bool WaitForInput(int descriptor) const
    {
        std::array<pollfd, 2> watched{{{descriptor, POLLIN, 0}, {m_event, POLLIN, 0}}};
        poll(watched.data(), watched.size(), -1);

        eventfd_t signals = 0;
        eventfd_read(m_event, &signals);
        return watched[0].revents != 0;
    }

private:
    int m_event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

} // namespace Platform::X11
