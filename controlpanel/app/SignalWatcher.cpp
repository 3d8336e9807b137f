#include "SignalWatcher.h"

#include "app/application/Application.h"
#include "core/objects/Message.h"
#include "core/objects/Object.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ctime>

namespace Veltaron {

namespace {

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

void SignalWatcher::start ()
{
    if (thread.joinable ())
        return;
    stopping = false;
    thread = std::thread ([this] { run (); });
}

void SignalWatcher::stop ()
{
    stopping = true;
    if (thread.joinable ())
        thread.join ();
}

void SignalWatcher::deliverTo (bool state)
{
    running = state;
    if (state && received.load ())
        post ();
}

void SignalWatcher::run ()
{
    const sigset_t set = quitSignals ();
    const timespec wait {0, 100 * 1000 * 1000};     // so stop is noticed
    while (!stopping)
    {
        if (sigtimedwait (&set, nullptr, &wait) < 0)
            continue;
        received = true;
        if (running)
            post ();
    }
}

void SignalWatcher::post ()
{
    if (posted.exchange (true))
        return;     // a second signal during the quit changes nothing
    auto* message = new Tyx::Message (Tyx::CString ("quitRequested"));
    message->post (&requester ());
}

} // namespace Veltaron
