#pragma once

#include <string>

namespace Tyx::Files {

/// An advisory lock (flock) on an open file. It belongs to the open file description, so it also keeps out another
/// opening of the same file in this process, and it goes with the last descriptor of that opening or with the
/// process: a lock is never left behind by a killed program. What holds a file for its life (a writer its
/// temporary, a run its mark) keeps the descriptor open and locked; what would remove the file tries the lock
/// first and leaves the file alone when another holds it. Where the file system keeps no locks (the try fails for
/// another reason), nothing is held and the remover goes by a rule of its own (a leftover temporary by its age).
class FileLock
{
public:
    FileLock () = default;
    /// Takes over an open descriptor (closed by the lock) and locks it, exclusively or shared; isHeld tells whether
    /// the lock was had within the given time (0: one try). The descriptor stays open either way.
    FileLock (int descriptor, bool exclusive, int waitMilliseconds = 0);
    ~FileLock ();
    FileLock (FileLock&& other) noexcept;
    FileLock& operator= (FileLock&& other) noexcept;
    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    /// Opens the file at path (made with mode 0600 when create and missing, never following a final link) and locks
    /// it as the constructor does. Not held when the file cannot be opened or locked, and errno says why: EWOULDBLOCK
    /// when it is locked elsewhere.
    static FileLock open (const std::string& path, bool exclusive, bool create = false, int waitMilliseconds = 0);

    bool isHeld () const { return held; }
    int getDescriptor () const { return descriptor; }
    /// Lets go of the lock and closes the descriptor.
    void release ();

private:
    int descriptor = -1;
    bool held = false;
};

/// True when another opening of the file at path holds a lock on it (a writer at work, a run still alive); false
/// when nobody does or the file cannot be opened.
bool isLockedElsewhere (const std::string& path);

} // namespace Tyx::Files
