/*
 * Wraps one owned POSIX descriptor as an IStream. Reads and writes go straight to read and write,
 * retrying when a signal interrupts them. tell, isSeekable and seek all ask lseek on the same
 * descriptor.
 */
#include "files/FileStream.h"

#include <cerrno>
#include <unistd.h>

namespace Tyx::Files {

FileStream::FileStream (int descriptor) : descriptor (descriptor)
{
}

FileStream::~FileStream ()
{
    // A negative descriptor means none is owned, so nothing is closed.
    if (descriptor >= 0)
        ::close (descriptor);
}

tresult FileStream::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IStream> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int64 FileStream::readFully (int fd, void* buffer, int64 size)
{
    int64 done = 0;
    // Loops because read may return fewer bytes than asked. An end of file (got 0) stops early
    // with the count so far, so asking 100 bytes of a 40-byte file gives 40.
    while (done < size)
    {
        ssize_t got = ::read (fd, static_cast<char*> (buffer) + done, static_cast<size_t> (size - done));
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // An error after some bytes were read still gives -1, and the partial count is not
            // reported.
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool FileStream::writeFully (int fd, const void* buffer, int64 size)
{
    int64 done = 0;
    while (done < size)
    {
        ssize_t put = ::write (fd, static_cast<const char*> (buffer) + done, static_cast<size_t> (size - done));
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += put;
    }
    return true;
}

int32 FileStream::read (void* buffer, int32 size)
{
    if (!buffer || size < 0)
        return -1;
    return static_cast<int32> (readFully (descriptor, buffer, size));
}

int32 FileStream::write (const void* buffer, int32 size)
{
    if (size <= 0)
        return size == 0 ? 0 : -1;
    if (!buffer)
        return -1;
    int32 done = 0;
    while (done < size)
    {
        ssize_t put = ::write (descriptor, static_cast<const char*> (buffer) + done, static_cast<size_t> (size - done));
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            // An error stops the loop and returns the bytes already written, so a caller detects
            // failure by a count below size.
            break;
        }
        done += static_cast<int32> (put);
    }
    return done;
}

int64 FileStream::tell ()
{
    return ::lseek (descriptor, 0, SEEK_CUR);
}

bool FileStream::isSeekable ()
{
    // lseek fails on a pipe or socket, which is what marks the stream unseekable.
    return ::lseek (descriptor, 0, SEEK_CUR) >= 0;
}

int64 FileStream::seek (int64 position, int32 mode)
{
    int whence;
    switch (mode)
    {
    case kSeekSet: whence = SEEK_SET; break;
    case kSeekCur: whence = SEEK_CUR; break;
    case kSeekEnd: whence = SEEK_END; break;
    default: return -1;
    }
    return ::lseek (descriptor, position, whence);
}

} // namespace Tyx::Files
