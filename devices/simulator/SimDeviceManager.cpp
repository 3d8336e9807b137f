/*
 * Builds one SimDevice per configured setting, answers the manager's single record, and runs a
 * thread of its own that waits on an eventfd and an optional control FIFO. Control commands reach
 * that thread as FIFO lines or as jobs queued by runOnThread (which control uses). execute splits
 * each line into words, executeTokens applies them to the manager or to a selected device, and
 * notify passes any change flags to the observers. queueLock guards the job queue and the
 * stopping, endRequested and threadEnded flags. release must be the last call: it unregisters,
 * stops and joins the thread, then deletes the object.
 */
#include "SimDeviceManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <locale>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltaron::Simulator {

namespace {

// Process-wide list of live managers; find reads it and release removes from it, both under
// registryLock.
std::mutex registryLock;
std::vector<SimDeviceManager*> registry;

// Splits on any whitespace run, so "meter  #0 all 1" gives four words; a blank line gives none.
std::vector<std::string> splitWords (const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream (line);
    std::string word;
    while (stream >> word)
        words.push_back (word);
    return words;
}

// The classic locale keeps '.' as the decimal point whatever the process locale is. Because the
// whole text must be consumed, "1.5x" fails. A non-finite result is refused too, and value is left
// untouched on every failure.
bool parseFloat (const std::string& text, float& value)
{
    if (text.empty ())
        return false;
    std::istringstream stream (text);
    stream.imbue (std::locale::classic ());
    float parsed = 0;
    stream >> parsed;
    if (stream.fail () || !stream.eof () || !std::isfinite (parsed))
        return false;
    value = parsed;
    return true;
}

/// An even number of hexadecimal digits, at least two, into their bytes.
bool parseHexBytes (const std::string& text, std::string& bytes)
{
    // Rejects empty or odd-length text, since each byte needs exactly two digits.
    if (text.empty () || text.size () % 2 != 0)
        return false;
    bytes.clear ();
    for (size_t i = 0; i < text.size (); i += 2)
    {
        int digits[2];
        for (int k = 0; k < 2; k++)
        {
            const char c = text[i + static_cast<size_t> (k)];
            // Case-insensitive: "0aFF" gives the bytes 0x0a and 0xff. On a bad digit the function
            // fails, and bytes may already hold the pairs read before it.
            digits[k] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digits[k] < 0)
                return false;
        }
        bytes += static_cast<char> (digits[0] * 16 + digits[1]);
    }
    return true;
}

bool parseInt32 (const std::string& text, int32_t& value)
{
    int64_t parsed = 0;
    if (!parseInteger (text, parsed))
        return false;
    // Going through uint32_t keeps the low 32 bits, so a parsed 4294967295 arrives as -1.
    value = static_cast<int32_t> (static_cast<uint32_t> (parsed));
    return true;
}

} // namespace

// Devices take their position from their order in the settings. The FIFO is opened before the
// thread starts so that the thread sees fifoFd. Registration comes last, so find only hands out a
// manager whose thread setup has finished.
SimDeviceManager::SimDeviceManager (const Settings& settings)
: log (settings.logPath), openStatus (settings.openStatus)
{
    int32_t position = 0;
    for (const DeviceSetting& setting : settings.devices)
        devices.push_back (std::make_unique<SimDevice> (*this, setting, position++));
    openControlFifo (settings.controlPath);
    startThread ();
    std::lock_guard<std::mutex> guard (registryLock);
    registry.push_back (this);
}

SimDeviceManager::~SimDeviceManager ()
{
    // Runs from release after the thread has been joined. The FIFO is unlinked only when this
    // manager made it; a FIFO that already existed stays.
    if (fifoFd >= 0)
        ::close (fifoFd);
    if (wakeFd >= 0)
        ::close (wakeFd);
    if (!createdFifo.empty ())
        ::unlink (createdFifo.c_str ());
}

SimDeviceManager* SimDeviceManager::find (IDeviceManager* manager)
{
    std::lock_guard<std::mutex> guard (registryLock);
    // Pointer identity only: a released or foreign manager gives null.
    for (SimDeviceManager* candidate : registry)
        if (candidate == manager)
            return candidate;
    return nullptr;
}

//------------------------------------------------------------------------------------------------
// IDeviceManager
//------------------------------------------------------------------------------------------------

int32_t SimDeviceManager::open ()
{
    // The status configured in the settings, returned unchanged on every call.
    return openStatus;
}

void SimDeviceManager::release ()
{
    {
        // Unregistered first, so the control export can no longer find this manager while it is
        // being torn down.
        std::lock_guard<std::mutex> guard (registryLock);
        registry.erase (std::remove (registry.begin (), registry.end (), this), registry.end ());
    }
    {
        std::lock_guard<std::mutex> guard (queueLock);
        // Set under queueLock so that runOnThread refuses new jobs from here on.
        stopping = true;
    }
    // Without a thread of its own (eventfd or thread creation failed) there is nothing to wake or
    // join.
    if (thread.joinable ())
    {
        uint64_t one = 1;
        // Wakes the poll. The thread then runs the jobs already queued, sees stopping and leaves,
        // and threadEnds fails anything still queued.
        while (::write (wakeFd, &one, sizeof (one)) < 0 && errno == EINTR)
            continue;
        thread.join ();
    }
    // A control call racing with release is the caller's error (see the README): nobody waits on the queue now.
    delete this;
}

void SimDeviceManager::getDriverVersion (uint32_t& version)
{
    // The packed constant works out to 0x10420011.
    version = kDriverVersion;
}

void SimDeviceManager::addObserver (IMixerObserver* observer)
{
    // Null and already registered observers are ignored, so each one is called at most once per
    // notify.
    if (!observer)
        return;
    std::lock_guard<std::mutex> guard (observerLock);
    if (std::find (observers.begin (), observers.end (), observer) == observers.end ())
        observers.push_back (observer);
}

IDevice* SimDeviceManager::getDevice (uint64_t deviceID)
{
    // devices is filled only in the constructor, so these lookups take no lock. With duplicate IDs
    // the first device wins.
    for (auto& device : devices)
        if (device->getDeviceID () == deviceID)
            return device.get ();
    return nullptr;
}

uint64_t SimDeviceManager::getDeviceID (int32_t index)
{
    IDevice* device = getDeviceAt (index);
    // An out-of-range index answers 0.
    return device ? device->getDeviceID () : 0;
}

IDevice* SimDeviceManager::getDeviceAt (int32_t index)
{
    if (index < 0 || index >= countDevices ())
        return nullptr;
    return devices[static_cast<size_t> (index)].get ();
}

int32_t SimDeviceManager::countDevices ()
{
    return static_cast<int32_t> (devices.size ());
}

int32_t SimDeviceManager::getProperty (void* record, int32_t size)
{
    int32_t id = 0;
    int32_t status;
    if (!record || size < 4)
        status = kStatusBufferTooSmall;
    else
    {
        // memcpy reads the id without assuming the caller's buffer is aligned.
        std::memcpy (&id, record, 4);
        std::lock_guard<std::mutex> guard (managerLock);
        // Checks run in order: only kRecordHostInControl is known, then the buffer must hold a
        // whole ValueRecord, then a forced status (any non-zero value) wins over the real answer.
        if (id != kRecordHostInControl)
            status = kStatusNotSupported;
        else if (size < static_cast<int32_t> (sizeof (ValueRecord)))
            status = kStatusBufferTooSmall;
        else if (forcedHostStatus != 0)
            status = forcedHostStatus;
        else
        {
            ValueRecord answer = makeValueRecord (kRecordHostInControl, hostInControl);
            std::memcpy (record, &answer, sizeof (answer));
            status = kStatusOk;
        }
    }
    // Every outcome is logged, failures included; a missing or short buffer logs id 0.
    log.get (0, id, status);
    return status;
}

int32_t SimDeviceManager::setProperty (const void* record, int32_t size)
{
    int32_t id = 0;
    if (record && size >= 4)
        std::memcpy (&id, record, 4);
    log.set (0, id, record, size);
    // No manager record can be set: well-formed records answer not-supported, and short ones
    // answer too-small.
    return record && size >= 4 ? kStatusNotSupported : kStatusBufferTooSmall;
}

//------------------------------------------------------------------------------------------------
// The plug-in's thread
//------------------------------------------------------------------------------------------------

void SimDeviceManager::openControlFifo (const std::string& path)
{
    // An empty path means no FIFO. fifoFd then stays -1 and the thread polls only wakeFd.
    if (path.empty ())
        return;
    struct stat item {};
    if (::stat (path.c_str (), &item) != 0)
    {
        // A missing path is created with owner-only access; any other stat failure, or a failed
        // mkfifo, gives up.
        if (errno != ENOENT || ::mkfifo (path.c_str (), 0600) != 0)
        {
            report ("VELTARON_SIM_CONTROL: cannot make the FIFO '" + path + "': " + std::strerror (errno)
                    + "; no control commands are read");
            return;
        }
        // Only a FIFO made here is remembered, so the destructor removes nothing it did not
        // create.
        createdFifo = path;
    }
    else if (!S_ISFIFO (item.st_mode))
    {
        report ("VELTARON_SIM_CONTROL: '" + path + "' is no FIFO; no control commands are read");
        return;
    }
    // Opened for writing too, so the FIFO never reports an end when a writer closes it.
    fifoFd = ::open (path.c_str (), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifoFd < 0)
        report ("VELTARON_SIM_CONTROL: cannot open '" + path + "': " + std::strerror (errno)
                + "; no control commands are read");
}

void SimDeviceManager::startThread ()
{
    // The eventfd comes first because it is the only way to wake the thread. Without it no thread
    // starts, and runOnThread then runs work on the caller's thread.
    wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
    {
        report (std::string ("no thread of its own (eventfd: ") + std::strerror (errno)
                + "); controls run on the caller's thread");
        return;
    }
    // Holding queueLock while threadID is stored means runOnThread, which reads it under the same
    // lock, never sees a running thread without its ID. The new thread's first threadShouldEnd
    // also waits here.
    std::lock_guard<std::mutex> guard (queueLock);
    try
    {
        thread = std::thread ([this] { threadMain (); });
        threadID = thread.get_id ();
    }
    catch (const std::exception& error)
    {
        // A failed thread creation leaves thread not joinable, which runOnThread treats as having
        // no thread.
        report (std::string ("no thread of its own (") + error.what () + "); controls run on the caller's thread");
    }
}

void SimDeviceManager::threadMain ()
{
    pthread_setname_np (pthread_self (), "OXSimulator");
    std::string pending;
    while (!threadShouldEnd ())
    {
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fifoFd, POLLIN, 0}};
        int count = fifoFd >= 0 ? 2 : 1;
        // Waits with no timeout; only a write to wakeFd or FIFO input wakes it.
        if (::poll (fds, static_cast<nfds_t> (count), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            report (std::string ("poll failed: ") + std::strerror (errno) + "; the plug-in's thread ends");
            break;
        }
        if (fds[0].revents & POLLIN)
        {
            uint64_t counter = 0;
            // Reading the eventfd resets its counter, so the next poll blocks again.
            while (::read (wakeFd, &counter, sizeof (counter)) < 0 && errno == EINTR)
                continue;
        }
        // Jobs run on every wake-up, FIFO input included. The end check after them keeps further
        // FIFO lines from running once release or "thread end" is seen.
        runJobs ();
        if (threadShouldEnd ())
            break;
        if (count == 2 && (fds[1].revents & POLLIN))
            readControlFifo (pending);
    }
    // Reached by stopping, by the "thread end" command, and by a poll failure alike.
    threadEnds ();
}

bool SimDeviceManager::threadShouldEnd ()
{
    std::lock_guard<std::mutex> guard (queueLock);
    return stopping || endRequested;
}

void SimDeviceManager::threadEnds ()
{
    // Whoever queued work after the last run must not wait for a thread that is gone.
    {
        std::lock_guard<std::mutex> guard (queueLock);
        threadEnded = true;
        for (auto& job : queue)
            job->done = true;       // its result stays kStatusFailed
        // Clearing the queue after marking each job done lets their waiters return kStatusFailed.
        queue.clear ();
    }
    jobDone.notify_all ();
}

void SimDeviceManager::runJobs ()
{
    std::deque<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> guard (queueLock);
        // The queue is swapped out, so the work runs without queueLock. Jobs queued meanwhile wait
        // for the next wake-up, which their caller's eventfd write provides.
        jobs.swap (queue);
    }
    for (auto& job : jobs)
    {
        int32_t result = job->work ();
        {
            std::lock_guard<std::mutex> guard (queueLock);
            // result and done are set under the lock that the wait in runOnThread holds for its
            // predicate, so a waiter cannot miss this notification.
            job->result = result;
            job->done = true;
        }
        jobDone.notify_all ();
    }
}

void SimDeviceManager::readControlFifo (std::string& pending)
{
    char buffer[4096];
    for (;;)
    {
        // Reads until the FIFO is drained (EAGAIN) or nothing is left. Because the FIFO is also
        // open for writing here, it does not report an end when a writer closes.
        ssize_t got = ::read (fifoFd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append (buffer, static_cast<size_t> (got));
    }
    size_t end;
    // Each complete line runs in order without its newline. Given "connect #0\ndisc", "connect #0"
    // runs and "disc" waits for the rest of its line.
    while ((end = pending.find ('\n')) != std::string::npos)
    {
        std::string line = pending.substr (0, end);
        pending.erase (0, end + 1);
        execute (line);
    }
    // A writer that never ends its line must not grow the buffer without bound.
    if (pending.size () > 65536)
    {
        report ("a control line longer than 64 KiB was dropped");
        pending.clear ();
    }
}

int32_t SimDeviceManager::runOnThread (const std::function<int32_t ()>& work)
{
    auto job = std::make_shared<Job> ();
    job->work = work;
    {
        std::unique_lock<std::mutex> guard (queueLock);
        // Work runs inline when there is no thread of its own, or when the caller already is that
        // thread; waiting there for itself would never end.
        if (!thread.joinable () || std::this_thread::get_id () == threadID)
        {
            guard.unlock ();
            return work ();
        }
        if (threadEnded && !stopping)
        {
            guard.unlock ();
            report ("the plug-in's thread has ended; nothing more runs on it");
            return kStatusFailed;
        }
        if (stopping)
            return kStatusFailed;
        // shared_ptr keeps the job alive for this waiter after runJobs or threadEnds has dropped
        // it from the queue.
        queue.push_back (job);
    }
    uint64_t one = 1;
    while (::write (wakeFd, &one, sizeof (one)) < 0 && errno == EINTR)
        continue;
    std::unique_lock<std::mutex> guard (queueLock);
    // If the job finished before this wait started, the predicate is already true and the wait
    // returns at once.
    jobDone.wait (guard, [&job] { return job->done; });
    return job->result;
}

int32_t SimDeviceManager::control (const std::string& command)
{
    // The command is copied into the job, so the caller's string need not outlive the queue entry.
    return runOnThread ([this, command] { return execute (command); });
}

// Observers are plain interfaces of another image, perhaps of another compiler: the contract is their slot
// order, not their run-time type information, which the sanitizer's dynamic type check would demand.
__attribute__ ((no_sanitize ("vptr"))) void SimDeviceManager::notify (int32_t flags)
{
    // A snapshot: an observer may register another (or itself again) while it is being called.
    std::vector<IMixerObserver*> snapshot;
    {
        std::lock_guard<std::mutex> guard (observerLock);
        snapshot = observers;
    }
    // Runs on whichever thread executes the command: the plug-in's thread, or the caller's when
    // there is none.
    for (IMixerObserver* observer : snapshot)
        observer->onMixerChanged (flags);
}

//------------------------------------------------------------------------------------------------
// Control commands
//------------------------------------------------------------------------------------------------

SimDevice* SimDeviceManager::findDevice (const std::string& selector)
{
    // "#N" selects by 0-based position, so "#1" is the second device. A lone "#" falls through to
    // the hexadecimal device ID.
    if (selector.size () > 1 && selector[0] == '#')
    {
        int64_t index = 0;
        if (!parseInteger (selector.substr (1), index) || index < 0 || index >= countDevices ())
            return nullptr;
        return devices[static_cast<size_t> (index)].get ();
    }
    uint64_t deviceID = 0;
    if (!parseHex64 (selector, deviceID))
        return nullptr;
    // The cast holds because devices contains only SimDevice objects.
    return static_cast<SimDevice*> (getDevice (deviceID));
}

int32_t SimDeviceManager::execute (const std::string& command)
{
    std::vector<std::string> words = splitWords (command);
    // Any first word starting with '#' makes the line a comment.
    if (words.empty () || words[0][0] == '#')
        return kStatusOk;       // blank lines and comments in a script of commands
    int32_t changes = 0;
    int32_t status = executeTokens (words, changes);
    if (status != kStatusOk)
    {
        report ("control command '" + command + "' refused");
        return status;
    }
    // Observers hear only about commands that succeeded and set non-zero change flags.
    if (changes != 0)
        notify (changes);
    return kStatusOk;
}

int32_t SimDeviceManager::executeTokens (const std::vector<std::string>& words, int32_t& changes)
{
    const std::string& verb = words[0];
    size_t count = words.size ();

    // "changed N" changes no state; it only makes execute fire onMixerChanged with the flags N.
    if (verb == "changed" && count == 2)
        return parseInt32 (words[1], changes) ? kStatusOk : kStatusFailed;

    // "host N" sets the value that getProperty answers for kRecordHostInControl.
    if (verb == "host" && count == 2)
    {
        int32_t value = 0;
        if (!parseInt32 (words[1], value))
            return kStatusFailed;
        std::lock_guard<std::mutex> guard (managerLock);
        hostInControl = value;
        return kStatusOk;
    }

    if (verb == "status" && count >= 4 && count <= 5 && words[1] == "manager")
    {
        int32_t record = 0;
        int32_t status = 0;
        // Only kRecordHostInControl can be forced, and only for get. A status of 0 ends the
        // forcing, since getProperty forces only non-zero values.
        if (!parseInt32 (words[2], record) || record != kRecordHostInControl || !parseInt32 (words[3], status)
            || (count == 5 && words[4] != "get"))
            return kStatusFailed;
        std::lock_guard<std::mutex> guard (managerLock);
        forcedHostStatus = status;
        return kStatusOk;
    }

    // The thread sees endRequested in threadShouldEnd after it wakes; no wake is written here.
    if (verb == "thread" && count == 2 && words[1] == "end")
    {
        std::lock_guard<std::mutex> guard (queueLock);
        if (!thread.joinable ())
            return kStatusFailed;   // no thread of its own to end
        endRequested = true;
        return kStatusOk;
    }

    // Every verb from here on needs a device selector in words[1].
    if (count < 2)
        return kStatusFailed;
    SimDevice* device = findDevice (words[1]);
    if (!device)
        return kStatusFailed;

    if ((verb == "connect" || verb == "disconnect") && count == 2)
    {
        device->setConnected (verb == "connect");
        // Only connection changes report kChangeDevices; the other device commands notify nothing
        // unless "changed" is used.
        changes = kChangeDevices;
        return kStatusOk;
    }
    if (verb == "firmware" && count == 3 && (words[2] == "valid" || words[2] == "invalid"))
    {
        device->setFirmwareValid (words[2] == "valid");
        return kStatusOk;
    }
    if (verb == "meter" && (count == 4 || count == 6))
    {
        int32_t triple = -1;
        MeterTriple value;
        // "meter <device> all|<n> <level> [<gate> <comp>]": "all" becomes -1. setMeter checks the
        // upper bound of the triple.
        if (words[2] != "all" && (!parseInt32 (words[2], triple) || triple < 0))
            return kStatusFailed;
        if (!parseFloat (words[3], value.level)
            || (count == 6 && (!parseFloat (words[4], value.gateReduction) || !parseFloat (words[5], value.compReduction))))
            return kStatusFailed;
        return device->setMeter (triple, value) ? kStatusOk : kStatusFailed;
    }
    if (verb == "status" && (count == 4 || count == 5))
    {
        int32_t record = 0;
        int32_t status = 0;
        // Without a fifth word, the forced status applies to both gets and sets.
        int32_t directions = SimDevice::kGet | SimDevice::kSet;
        if (!parseInt32 (words[2], record) || !parseInt32 (words[3], status))
            return kStatusFailed;
        if (count == 5)
        {
            if (words[4] == "get")
                directions = SimDevice::kGet;
            else if (words[4] == "set")
                directions = SimDevice::kSet;
            else
                return kStatusFailed;
        }
        device->setRecordStatus (record, directions, status);
        return kStatusOk;
    }
    if (verb == "firmware" && count == 4 && words[2] == "version")
    {
        int64_t version = 0;
        // The version must fit in 32 unsigned bits, so 0x0105-style values up to 0xffffffff are
        // taken.
        if (!parseInteger (words[3], version) || version < 0 || version > 0xffffffffLL)
            return kStatusFailed;
        device->setFirmwareVersion (static_cast<uint32_t> (version));
        return kStatusOk;
    }
    if (verb == "answer" && (count == 4 || count == 5))
    {
        int32_t record = 0;
        int32_t direction = -1;
        if (!parseInt32 (words[2], record))
            return kStatusFailed;
        if (count == 5)
        {
            if (words[3] != "in" && words[3] != "out")
                return kStatusFailed;
            // "answer <device> <record> [in|out] <hex|off>": in is 1 and out is 0. Without the
            // word, -1 applies the bytes to every get.
            direction = words[3] == "in" ? 1 : 0;
        }
        std::string bytes;
        // "off" leaves bytes empty, which setRecordAnswer takes as ending the given answer.
        if (words.back () != "off" && !parseHexBytes (words.back (), bytes))
            return kStatusFailed;
        return device->setRecordAnswer (record, direction, bytes) ? kStatusOk : kStatusFailed;
    }
    if (verb == "dsp" && count == 3)
    {
        int32_t answer = 0;
        if (!parseInt32 (words[2], answer))
            return kStatusFailed;
        device->setDSPAnswer (answer);
        return kStatusOk;
    }
    if (verb == "upgrade" && count >= 3 && count <= 5)
    {
        int32_t status = 0;
        int32_t milliseconds = 1000;
        bool ownThread = false;
        // Defaults are 1000 ms on the caller's thread. A negative duration is refused, and a zero
        // one is allowed.
        if (!parseInt32 (words[2], status) || (count >= 4 && (!parseInt32 (words[3], milliseconds) || milliseconds < 0)))
            return kStatusFailed;
        if (count == 5)
        {
            if (words[4] != "own" && words[4] != "caller")
                return kStatusFailed;
            ownThread = words[4] == "own";
        }
        device->setUpgrade (status, milliseconds, ownThread);
        return kStatusOk;
    }
    // Unknown verbs and wrong word counts end here.
    return kStatusFailed;
}

} // namespace Veltaron::Simulator
