/* The reference of the idle measurement: a plain loop that wakes every 5 ms and does nothing, as the program's
 * GUI thread must at least. Runs until killed. */
#include <time.h>

int main (void)
{
    struct timespec next;
    clock_gettime (CLOCK_MONOTONIC, &next);
    for (;;)
    {
        next.tv_nsec += 5 * 1000 * 1000;
        if (next.tv_nsec >= 1000 * 1000 * 1000)
        {
            next.tv_nsec -= 1000 * 1000 * 1000;
            next.tv_sec++;
        }
        clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &next, 0);
    }
}
