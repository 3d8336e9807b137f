/* The reference of the set -> echo measurement: a plain server on 127.0.0.1:PORT that answers every frame of
 * the remote-control protocol (8-byte header with the payload length, then the payload) with the same frame at
 * once, over poll, recv and send with TCP_NODELAY. One client at a time; runs until killed.
 *   plain_echo PORT */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "echo_frames.h"

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int listener = socket (AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
    struct sockaddr_in address;
    memset (&address, 0, sizeof (address));
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) atoi (argv[1]));
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (bind (listener, (struct sockaddr*) &address, sizeof (address)) != 0 || listen (listener, 4) != 0)
        return 1;
    for (;;)
    {
        int client = accept (listener, 0, 0);
        if (client < 0)
            continue;
        setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        unsigned char buffer[65536];
        size_t held = 0;
        for (;;)
        {
            struct pollfd fd = {client, POLLIN, 0};
            if (poll (&fd, 1, -1) <= 0)
                break;
            ssize_t got = recv (client, buffer + held, sizeof (buffer) - held, 0);
            if (got <= 0)
                break;
            held += (size_t) got;
            if (echo_whole_frames (client, buffer, &held) != 0)
                goto done;
        }
    done:
        close (client);
    }
}
