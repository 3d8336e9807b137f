/* The reference of the start measurement: a program linked to the same shared libraries as OXcontrolpanel (the
 * script links it with the program's own list), which loads the same modules at run time as the program does
 * (the security module and the device plug-in named on its command line), then says "Running." and waits to be
 * stopped. What the program takes beyond it is its own start. */
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; i++)
        if (!dlopen (argv[i], RTLD_NOW | RTLD_LOCAL))
        {
            fprintf (stderr, "minimal_start: %s\n", dlerror ());
            return 1;
        }
    puts ("Running.");
    fflush (stdout);
    pause ();
    return 0;
}
