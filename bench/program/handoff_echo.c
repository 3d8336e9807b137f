/* The floor of a server that waits for its clients on one thread and answers them on another, as the program
 * does: plain_echo's server with the wait and the answer split. A waiting thread sleeps in epoll_wait on the
 * client's socket (one-shot) and, when it is readable, marks a request under a mutex and wakes the answering
 * thread, which sleeps on a condition variable with a 5 ms timeout (the program's tick), then reads, echoes
 * every whole frame and arms the wait again. No work of the program's is done between the read and the echo.
 * One client at a time; runs until killed.
 *   handoff_echo PORT */
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "echo_frames.h"

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t requested = PTHREAD_COND_INITIALIZER;
static int pending;
static int waiter;

static void* waitForClient (void* unused)
{
    (void) unused;
    for (;;)
    {
        struct epoll_event event;
        if (epoll_wait (waiter, &event, 1, -1) != 1)
            continue;
        pthread_mutex_lock (&lock);
        pending = 1;
        pthread_mutex_unlock (&lock);
        pthread_cond_broadcast (&requested);
    }
    return 0;
}

/* Sleeps until the waiting thread asks, or the tick is due. */
static void awaitRequest (void)
{
    pthread_mutex_lock (&lock);
    while (!pending)
    {
        struct timespec due;
        clock_gettime (CLOCK_REALTIME, &due);
        due.tv_nsec += 5000000;
        if (due.tv_nsec >= 1000000000)
        {
            due.tv_sec++;
            due.tv_nsec -= 1000000000;
        }
        if (pthread_cond_timedwait (&requested, &lock, &due) != 0)
            break;
    }
    pending = 0;
    pthread_mutex_unlock (&lock);
}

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
    waiter = epoll_create1 (0);
    pthread_t thread;
    if (waiter < 0 || pthread_create (&thread, 0, waitForClient, 0) != 0)
        return 1;
    for (;;)
    {
        int client = accept (listener, 0, 0);
        if (client < 0)
            continue;
        setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        struct epoll_event armed;
        memset (&armed, 0, sizeof (armed));
        armed.events = EPOLLIN | EPOLLONESHOT;
        if (epoll_ctl (waiter, EPOLL_CTL_ADD, client, &armed) != 0)
        {
            close (client);
            continue;
        }
        unsigned char buffer[65536];
        size_t held = 0;
        for (;;)
        {
            awaitRequest ();
            ssize_t got = recv (client, buffer + held, sizeof (buffer) - held, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                break;
            if (got > 0)
                held += (size_t) got;
            if (echo_whole_frames (client, buffer, &held) != 0)
                goto done;
            epoll_ctl (waiter, EPOLL_CTL_MOD, client, &armed);
        }
    done:
        epoll_ctl (waiter, EPOLL_CTL_DEL, client, 0);
        close (client);
    }
}
