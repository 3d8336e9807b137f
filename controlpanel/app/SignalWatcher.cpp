#include "controlpanel/app/SignalWatcher.h"

#include "app/application/Application.h"
#include "core/objects/Message.h"
#include "core/objects/Object.h"

#include <csignal>
#include <ctime>

namespace Veltaron {

namespace {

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

sigset_t quitSignals ()
{
    sigset_t set;
    sigemptyset (&set);
    sigaddset (&set, SIGINT);
    sigaddset (&set, SIGTERM);
    return set;
}

} // namespace

SignalWatcher& SignalWatcher::instance ()
{
    static SignalWatcher* theWatcher = new SignalWatcher;
    return *theWatcher;
}

void SignalWatcher::blockSignals ()
{
    const sigset_t set = quitSignals ();
    pthread_sigmask (SIG_BLOCK, &set, nullptr);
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
