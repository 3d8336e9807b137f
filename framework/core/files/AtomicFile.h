#pragma once

#include "tyx/base/Types.h"

#include <functional>
#include <vector>

namespace Tyx {

class IStream;
class IUrl;

/// The one way the framework replaces a file it writes (settings, preferences, documents, archives): the new
/// content goes to a temporary file beside the target, which takes the target's place in one step only when
/// everything was written and synced. A failing writer or disk leaves the old file as it was.
class AtomicFile
{
public:
    /// Writes into the stream; answers false to give up.
    using Writer = std::function<bool (IStream& stream)>;

    /// Lets the writer fill the new content and replaces the target when it answers true and the stream took
    /// every byte; false otherwise (the file system's getLastError tells why when the disk failed).
    static bool replace (const IUrl& target, const Writer& writer);
    /// Replaces the target by these bytes; a file that holds them already is left untouched (true).
    static bool replace (const IUrl& target, const void* data, int64 size);
    /// Removes the temporary files that an earlier run, killed while it replaced the target, left beside it. A
    /// reader calls it before it reads the target: the next save of the same bytes writes nothing (see replace),
    /// so nothing else would ever clear them. A writer at work, in this program or another, keeps its file (it
    /// holds it locked); an invalid target is passed over.
    static void removeLeftovers (const IUrl& target);
    /// Writes these bytes as a new file, whole or not at all, and never over anything at the target, even an
    /// item that came there while the bytes were written (the file system's getLastError then tells
    /// kAlreadyExists).
    static bool create (const IUrl& target, const void* data, int64 size);

    /// One new file for createAll.
    struct NewFile
    {
        const IUrl* target = nullptr;
        const void* data = nullptr;
        int64 size = 0;
    };
    /// create for many files at the cost of a few syncs in all: each file's result is the file system's error
    /// code (kNoError: written; kAlreadyExists: something is there and stays), in the order given; the file
    /// system's getLastError tells the first failure.
    static std::vector<int32> createAll (const std::vector<NewFile>& files);
};

} // namespace Tyx
