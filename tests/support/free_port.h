#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A port that was free on the loopback when the test started, the same for
// the whole run of a test: the devices of a LAN sync test listen on it at
// their own loopback addresses. A fixed number collided when two runs of the
// suite shared the machine.
inline quint16 freeLoopbackPort()
{
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                           && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound ? quint16(ntohs(address.sin_port)) : quint16(18942);
    }();
    return port;
}

}   // namespace testsupport
