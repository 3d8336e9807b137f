#pragma once

#include <string>

namespace Tyx {
class IUrl;
} // namespace Tyx

namespace Veltaron {

/// Writes one line to the console (standard output) at once.
void printConsoleLine (const std::string& line);
/// Says on standard error, in one line, what could not be written to which file and why.
void printNotWritten (const std::string& what, const Tyx::IUrl& file, const std::string& reason);
/// The file system's text for the last failure of a file operation on this thread.
std::string lastFileErrorText ();

} // namespace Veltaron
