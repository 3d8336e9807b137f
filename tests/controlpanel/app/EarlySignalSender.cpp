// Preloaded into the program by ProgramTest: its initialiser sends the signals named in
// VELTARON_TEST_EARLY_SIGNALS (numbers separated by commas) to its own process, while the libraries' static
// initialisers run and long before main: the moment a signal sent right after the start lands in.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__ ((constructor)) void sendEarlySignals ()
{
    const char* text = std::getenv ("VELTARON_TEST_EARLY_SIGNALS");
    while (text && *text)
    {
        char* end = nullptr;
        const long signal = std::strtol (text, &end, 10);
        if (end == text)
            break;
        kill (getpid (), int (signal));
        text = *end == ',' ? end + 1 : end;
    }
}

} // namespace
