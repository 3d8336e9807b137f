/*
 * Turns the quit signals into a single quit request on the GUI thread. The signals stay blocked,
 * and a watcher thread reads them from a signalfd, polling it next to an eventfd that stop writes
 * to end the thread. deliverTo opens the gate once the event loop runs. A signal taken before that
 * is kept in received and posted when the gate opens. post sends at most one message, and its
 * notify asks the application to quit.
 */
#include "controlpanel/app/SignalWatcher.h"

#include "app/application/Application.h"
#include "core/objects/Message.h"
#include "core/objects/Object.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace Veltaron {

namespace {

// SIGHUP counts as a quit too, so closing the controlling terminal quits the same way as Ctrl+C.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// Receives the posted message on the GUI thread.
class QuitRequester : public Tyx::Object
{
public:
    void notify (Tyx::ISubject*, Tyx::IMessage&) override
    {
        if (Tyx::Application* application = Tyx::Application::getInstance ())
            application->requestQuit ();
    }
};

QuitRequester& requester ()
{
    // Never freed, so a posted message never reaches a destroyed receiver.
    static QuitRequester* theRequester = new QuitRequester;
    return *theRequester;
}

} // namespace

SignalWatcher& SignalWatcher::instance ()
{
    static SignalWatcher* theWatcher = new SignalWatcher;
    return *theWatcher;
}

sigset_t SignalWatcher::quitSignals ()
{
    sigset_t set;
    sigemptyset (&set);
    for (int signal : kQuitSignals)
        sigaddset (&set, signal);
    return set;
}

void SignalWatcher::blockSignals ()
{
    // The kernel's own call with the kernel's mask: no library wrapper, which a sanitizer runtime that has not
    // started yet would intercept.
    std::uint64_t mask = 0;
    for (int signal : kQuitSignals)
        mask |= std::uint64_t (1) << (signal - 1);
    syscall (SYS_rt_sigprocmask, SIG_BLOCK, &mask, nullptr, sizeof (mask));
}

bool SignalWatcher::start ()
{
    // A second start while the thread runs keeps the existing thread and descriptors.
    if (thread.joinable ())
        return true;
    const sigset_t set = quitSignals ();
    // The signalfd only receives these signals because they are blocked; unblocked, they would
    // take their default action and end the process.
    signals = signalfd (-1, &set, SFD_CLOEXEC);
    wakeup = eventfd (0, EFD_CLOEXEC);
    if (signals < 0 || wakeup < 0)
    {
        closeDescriptors ();
        return false;
    }
    thread = std::thread ([this] {
        pthread_setname_np (pthread_self (), kThreadName);
        run ();
    });
    return true;
}

void SignalWatcher::stop ()
{
    if (!thread.joinable ())
        return;
    const std::uint64_t one = 1;
    // A write interrupted by a signal is tried again.
    while (write (wakeup, &one, sizeof (one)) < 0 && errno == EINTR)
    {
    }
    thread.join ();
    closeDescriptors ();
}

void SignalWatcher::closeDescriptors ()
{
    // Each descriptor is reset to -1 after closing, so a second call closes nothing twice.
    for (int* descriptor : {&signals, &wakeup})
    {
        if (*descriptor >= 0)
            close (*descriptor);
        *descriptor = -1;
    }
}

void SignalWatcher::deliverTo (bool state)
{
    // Paired with run's store of received then load of running: one side at least sees the other's store.
    running = state;
    if (state && received.load ())
        post ();
}

void SignalWatcher::run ()
{
    for (;;)
    {
        pollfd waits[2] = {{signals, POLLIN, 0}, {wakeup, POLLIN, 0}};
        if (poll (waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wakeup descriptor ends the thread, even while a signal is still waiting
        // to be read.
        if (waits[1].revents)
            return;
        if (waits[0].revents & POLLIN)
        {
            signalfd_siginfo info;
            // A short read holds no whole record and is ignored.
            if (read (signals, &info, sizeof (info)) != sizeof (info))
                continue;
            received = true;
            if (running)
                post ();
        }
        else if (waits[0].revents)
            return;
    }
}

void SignalWatcher::post ()
{
    if (posted.exchange (true))
        return;     // a second signal during the quit changes nothing
    // Posted rather than called, so requestQuit runs on the GUI thread and not on the watcher
    // thread.
    auto* message = new Tyx::Message (Tyx::CString ("quitRequested"));
    message->post (&requester ());
}

} // namespace Veltaron
