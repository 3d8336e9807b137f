/*
 * Small helpers for command-line output: a flushed line on standard output, a one-line write
 * failure on standard error, and the file system's text for its last error.
 */
#include "controlpanel/app/shared/ConsoleLines.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/CString.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>

namespace Veltaron {

void printConsoleLine (const std::string& line)
{
    // Flushed after each line, so the line appears at once even when standard output is buffered.
    std::fputs ((line + "\n").c_str (), stdout);
    std::fflush (stdout);
}

void printNotWritten (const std::string& what, const Tyx::IUrl& file, const std::string& reason)
{
    Tyx::String path;
    file.getNativePath (path);
    // E.g. what "Log" and reason "Disk full" give "Log could not be written to <path>: Disk full".
    const std::string line = what + " could not be written to " + Tyx::MutableCString (path, Tyx::Encoding::kUTF8).str () +
                             ": " + (reason.empty () ? std::string ("unknown reason") : reason) + "\n";
    std::fputs (line.c_str (), stderr);
    std::fflush (stderr);
}

std::string lastFileErrorText ()
{
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    // Without a file system there is no error text: the result is empty.
    if (!fileSystem)
        return {};
    Tyx::String text;
    fileSystem->getErrorText (text, fileSystem->getLastError ());
    return Tyx::MutableCString (text, Tyx::Encoding::kUTF8).str ();
}

} // namespace Veltaron
