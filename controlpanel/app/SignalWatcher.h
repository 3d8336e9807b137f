#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace Veltaron {

/// SIGINT, SIGTERM and SIGHUP (a closed terminal, a logout), taken by one thread instead of a handler: the first
/// one posts a message whose delivery on the GUI thread asks the application to quit as the quit command does, so
/// the shut-down runs in order and writes the settings. Later signals are ignored. The thread sleeps until a
/// signal or its stop comes, so an idle program costs it nothing and its stop is immediate.
class SignalWatcher
{
public:
    static SignalWatcher& instance ();  ///< process-wide, never freed

    static constexpr const char* kThreadName = "signal watcher";

    /// The signals that ask the program to quit.
    static sigset_t quitSignals ();
    /// Blocks the quit signals in the calling thread and every thread it starts later, so they wait for the
    /// watcher instead of ending the process, also when their disposition was inherited as ignored. Safe before
    /// the sanitizer runtimes and the static initialisers ran: the program calls it from its pre-initialisers.
    static void blockSignals ();
    /// Starts the waiting thread (once); false when the system gave no descriptor to wait on.
    bool start ();
    /// Ends the waiting thread at once.
    void stop ();
    /// Whether a signal reaches the application now (the event loop runs); a signal that comes while it does
    /// not is kept and delivered once it does.
    void deliverTo (bool running);

private:
    std::thread thread;
    int signals = -1;                       ///< signalfd of the quit signals
    int wakeup = -1;                        ///< eventfd written by stop
    std::atomic<bool> received {false};     ///< a signal came
    std::atomic<bool> posted {false};       ///< the quit was asked for
    std::atomic<bool> running {false};

    void run ();
    void post ();
    void closeDescriptors ();
};

} // namespace Veltaron
