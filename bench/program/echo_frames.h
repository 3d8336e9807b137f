/* What both reference servers of the set -> echo measurement do with the bytes a client sent: every whole frame
 * (8-byte header whose second word is the payload length, then the payload) goes back at once, and a partial one
 * stays at the buffer's start for the next read. */
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>

/* Answers 0, or -1 when the client sent a frame longer than the protocol allows or the answer could not be sent. */
static int echo_whole_frames (int client, unsigned char* buffer, size_t* held)
{
    size_t used = 0;
    while (*held - used >= 8)
    {
        uint32_t length;
        memcpy (&length, buffer + used + 4, 4);
        if (length > 255)
            return -1;
        if (*held - used < 8 + length)
            break;
        if (send (client, buffer + used, 8 + length, MSG_NOSIGNAL) < 0)
            return -1;
        used += 8 + length;
    }
    memmove (buffer, buffer + used, *held - used);
    *held -= used;
    return 0;
}
