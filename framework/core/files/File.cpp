/*
 * Binds file-system operations to a single URL held in a File. Each method fetches the system
 * module's file system through getFileSystem and passes the URL, so nothing stays open between
 * calls. rename and moveTo change the stored URL only after the file system reports success, so it
 * keeps naming the item. Scripts reach the object through the method and property tables
 * registered below, which getProperty, setProperty and invokeMethod serve. TempFile gets a
 * temporary location from the file utilities, makes the item there, and removes it when destroyed.
 */
#include "core/files/File.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "core/streams/MemoryStream.h"

#include "tyx/base/Variant.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (File, Object);

namespace {

const MemberDefinition fileMethods[] = {{"exists", "", "int"}, {}};
const MemberDefinition fileProperties[] = {{"path", nullptr, nullptr}, {}};
// The tables are registered once, during static initialization, by a lambda run only for its side
// effect; the stored bool exists just to force that call.
const bool fileTablesDefined = [] {
    File::metaClass.defineClassMethods (fileMethods);
    File::metaClass.defineClassProperties (fileProperties);
    return true;
}();

constexpr int32 kMemoryGrowthStep = 1024;

IFileUtilities& fileUtilities ()
{
    return *GetFileUtilities ();
}

} // namespace

File::File (const IUrl& url) : url (url)
{
}

File::File (const File& other) : Object (other), url (other.url)
{
}

// Every instance operation goes through this accessor, so a File keeps no file-system pointer of
// its own.
IFileSystem& File::getFileSystem ()
{
    return *GetFileSystem ();
}

bool File::exists () const
{
    return getFileSystem ().exists (url);
}

bool File::getInfo (FileInfo& info) const
{
    return getFileSystem ().getFileInfo (info, url);
}

IStream* File::open (int32 mode, IUnknown* context) const
{
    return getFileSystem ().openStream (url, mode, context);
}

IFileIterator* File::newIterator (int32 mode) const
{
    return getFileSystem ().newIterator (url, mode);
}

// The URL's type, not what is on disk, picks the action. For a file, opening with kOpenCreate
// makes it, and the stream is released as soon as the AutoPtr leaves scope, so success only means
// the open worked.
bool File::create ()
{
    if (url.getType () == IUrl::kFolder)
        return getFileSystem ().makeFolder (url);
    AutoPtr<IStream> stream (open (IFileSystem::kOpenCreate));
    return stream != nullptr;
}

// As in create, the URL's type chooses folder or file removal; the flags are passed through
// unchanged.
bool File::remove (int32 flags)
{
    if (url.getType () == IUrl::kFolder)
        return getFileSystem ().removeFolder (url, flags);
    return getFileSystem ().removeFile (url, flags);
}

bool File::rename (const String& newName, int32 flags)
{
    // The stored URL is renamed only after the file system succeeds, so a failed rename leaves it
    // naming the old item.
    if (!getFileSystem ().rename (url, newName, flags))
        return false;
    url.setName (newName, IUrl::kKeep);
    return true;
}

bool File::moveTo (const IUrl& destination, int32 mode, IProgressNotify* progress)
{
    // Only on success does the URL take the destination, so later calls address the moved item; on
    // failure it stays as it was.
    if (!getFileSystem ().move (destination, url, mode, progress))
        return false;
    url.assign (destination);
    return true;
}

bool File::copyTo (const IUrl& destination, int32 mode, IProgressNotify* progress) const
{
    return getFileSystem ().copy (destination, url, mode, progress);
}

bool File::getVolumeInfo (VolumeInfo& info) const
{
    return getFileSystem ().getVolumeInfo (info, url);
}

bool File::isLocal () const
{
    return getFileSystem ().isLocal (url);
}

bool File::isHidden () const
{
    return getFileSystem ().isHidden (url);
}

bool File::isWriteProtected () const
{
    return getFileSystem ().isWriteProtected (url);
}

bool File::setWriteProtected (int32 state)
{
    return getFileSystem ().setWriteProtected (url, state);
}

IMemoryStream* File::loadToMemory (const IUrl& url)
{
    // Any failure drops the streams opened so far through their AutoPtrs and answers null.
    AutoPtr<IStream> stream (getFileSystem ().openStream (url, IFileSystem::kOpenRead));
    if (!stream)
        return nullptr;
    AutoPtr<MemoryStream> memory (new MemoryStream (kMemoryGrowthStep));
    if (!memory || !fileUtilities ().copyStream (*memory, *stream, nullptr, -1))
        return nullptr;
    // Rewinding lets the caller read from the start; detach hands the caller the one reference.
    memory->seek (0, IStream::kSeekSet);
    return memory.detach ();
}

void File::signalFileSystem (const CString& id, const IUrl& url)
{
    // A temporary File owns the copy of the URL that the message argument points into.
    AutoPtr<File> file (new File (url));
    if (!file)
        return;
    // The argument holds a reference of its own, so observers that keep the message keep a valid URL.
    AutoPtr<Message> message (new Message (id, Variant (static_cast<IUrl*> (&file->url), true)));
    if (!message)
        return;
    // The local File and Message references are dropped when this function returns.
    SignalSource source ("Tyx.FileSystem");
    source.signal (*message);
}

Object* File::clone () const
{
    return new File (*this);
}

bool File::getProperty (Variant& value, const MemberID& id)
{
    // For "path" a new Url copy is answered, so a script that changes it cannot alter this File's
    // URL. A failed allocation gives an empty Variant, but the property still counts as handled.
    if (std::strcmp (id.name, "path") == 0)
    {
        AutoPtr<Url> copy (new Url (url));
        value = copy ? Variant (static_cast<IUrl*> (copy.get ()), true) : Variant ();
        return true;
    }
    return Object::getProperty (value, id);
}

bool File::setProperty (const MemberID& id, const Variant& value)
{
    // Any value that is not an IUrl, an empty one included, empties the URL instead of failing,
    // and "path" is always reported as handled.
    if (std::strcmp (id.name, "path") == 0)
    {
        UnknownPtr<IUrl> other (value.getObject ());
        if (other)
            url.assign (*other);
        else
            url.assign (Url::getEmpty ());
        return true;
    }
    return Object::setProperty (id, value);
}

bool File::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("exists"))
    {
        // The int32 1 or 0 matches the "int" result type declared in fileMethods.
        result = Variant (int32 (exists () ? 1 : 0));
        return true;
    }
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------------
// TempFile
//------------------------------------------------------------------------------------------------------------------

TempFile::TempFile (int32 options)
{
    // kFolder asks for a folder location. When no location can be made, the URL stays empty and
    // nothing is created; otherwise create chooses folder or file from the URL's type.
    int32 locationOptions = (options & kFolder) ? IFileUtilities::kTempFolder : 0;
    if (fileUtilities ().makeTempLocation (url, locationOptions))
        create ();
}

TempFile::TempFile (IStream& source, int32 options)
{
    int32 locationOptions = (options & kFolder) ? IFileUtilities::kTempFolder : 0;
    if (!fileUtilities ().makeTempLocation (url, locationOptions))
        return;
    // The copy starts at the source stream's current position; whatever is written stays until the
    // destructor removes the file.
    AutoPtr<IStream> stream (open (IFileSystem::kOpenCreate));
    if (stream)
        fileUtilities ().copyStream (*stream, source, nullptr, -1);
}

TempFile::~TempFile ()
{
    // An empty URL (no location could be made) names nothing, so this removal fails without touching anything.
    remove (0);
}

} // namespace Tyx
