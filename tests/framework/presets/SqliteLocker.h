#pragma once

// Another program holding a store's lock: the sqlite3 command in the background, inside a transaction until the
// test lets it go (a line written to its FIFO).

#include "support/OutsideTool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace Tyx::Testing {

class SqliteLocker
{
public:
    /// Starts sqlite3 on the database with the begin statement ("BEGIN EXCLUSIVE", ...); folder takes its FIFO.
    SqliteLocker (const std::string& database, const std::string& folder, const char* begin)
    : ready (folder + "/locked"), fifo (folder + "/release")
    {
        std::filesystem::create_directories (folder);
        std::filesystem::remove (ready);
        std::filesystem::remove (fifo);
        ::mkfifo (fifo.c_str (), 0600);
        // A read makes even a deferred transaction hold its lock.
        const std::string command = "sqlite3 " + shellQuoted (database) + " " + shellQuoted (begin)
                                    + " 'SELECT count (*) FROM sqlite_master'"
                                    + " " + shellQuoted (".shell touch " + ready + " && read line < " + fifo)
                                    + " >/dev/null 2>&1 &";
        started = std::system (command.c_str ()) == 0;
    }
    ~SqliteLocker () { release (); }
    SqliteLocker (const SqliteLocker&) = delete;
    SqliteLocker& operator= (const SqliteLocker&) = delete;

    /// Waits (at most 10 s) until the program holds the lock.
    bool waitForLock () const
    {
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
        while (started && !std::filesystem::exists (ready))
        {
            if (std::chrono::steady_clock::now () > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return started;
    }

    /// Ends the program's transaction without writing anything. A program that never got to wait for the line
    /// (its begin failed, or it is gone) has nothing to release: opening the FIFO waits for no reader.
    void release ()
    {
        if (!started)
            return;
        started = false;
        // Once it said it holds the lock, its next step is to open the FIFO: given a moment (10 s at most).
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
        int descriptor = -1;
        while ((descriptor = ::open (fifo.c_str (), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO
               && std::filesystem::exists (ready) && std::chrono::steady_clock::now () < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        if (descriptor < 0)
            return;
        const char line[] = "go\n";
        (void) !::write (descriptor, line, sizeof (line) - 1);
        ::close (descriptor);
    }

private:
    std::string ready, fifo;
    bool started = false;
};

} // namespace Tyx::Testing
