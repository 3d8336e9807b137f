#pragma once

#include <csignal>
#include <atomic>
#include <thread>

namespace Veltaron {

/// SIGINT, SIGTERM and SIGHUP, taken by one thread instead of a handler: the first one posts a message whose delivery on
/// the GUI thread asks the application to quit as the quit command does, so the shut-down runs in order and
/// writes the settings. Later signals are ignored.
class SignalWatcher
{
public:
    static SignalWatcher& instance ();  ///< process-wide, never freed

    /// The signals that ask the program to quit.
    static sigset_t quitSignals ();
    /// Blocks the quit signals in the calling thread and every thread it starts later, so they wait for the
    /// watcher instead of ending the process, also when their disposition was inherited as ignored. Safe before
    /// the sanitizer runtimes and the static initialisers ran: the program calls it from its pre-initialisers.
    static void blockSignals ();
    /// Starts the waiting thread (once).
    void start ();
    /// Ends the waiting thread.
    void stop ();
    /// Whether a signal reaches the application now (the event loop runs); a signal that comes while it does
    /// not is kept and delivered once it does.
    void deliverTo (bool running);

private:
    std::thread thread;
    std::atomic<bool> stopping {false};
    std::atomic<bool> received {false};     ///< a signal came
    std::atomic<bool> posted {false};       ///< the quit was asked for
    std::atomic<bool> running {false};

    void run ();
    void post ();
};

} // namespace Veltaron
