/*
 * Keeps the built-in file types and those registered at run time, and finds a type by the
 * extension of a URL's name. Registered types are searched before built-in ones, so registering an
 * extension that is already built in overrides it. Lookup by URL and registration take the same
 * mutex.
 */
#include "files/FileTypeRegistry.h"

#include "tyx/core/url/IUrl.h"

#include <new>

namespace Tyx::Files {

namespace {

FileType makeType (const char* description, const char* extension, const char* mimeType)
{
    FileType type;
    type.setDescription (String (description));
    type.setExtension (String (extension));
    type.setMimeType (String (mimeType));
    return type;
}

// Copies field by field into an existing entry, so an address already handed out stays the same.
void copyType (FileType& target, const FileType& source)
{
    target.setDescription (source.getDescription ());
    target.setExtension (source.getExtension ());
    target.setMimeType (source.getMimeType ());
    target.setMacType (source.getMacType ());
    target.setMacCreator (source.getMacCreator ());
}

} // namespace

FileTypeRegistry::FileTypeRegistry ()
{
    standardTypes.push_back (makeType ("Text File", "txt", "text/plain"));
    standardTypes.push_back (makeType ("XML File", "xml", "text/xml"));
    standardTypes.push_back (makeType ("HTML File", "html", "text/html"));
    standardTypes.push_back (makeType ("Zip Archive", "zip", "application/zip"));
}

tresult FileTypeRegistry::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileTypeRegistry> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const FileType* FileTypeRegistry::getStandardType (int32 kind)
{
    // kind counts from kTextFile. With the four built-in types, kTextFile + 3 is the last valid
    // kind and kTextFile + 4 gives null.
    if (kind < kTextFile || kind >= kTextFile + static_cast<int32> (standardTypes.size ()))
        return nullptr;
    return &standardTypes[static_cast<size_t> (kind - kTextFile)];
}

const FileType* FileTypeRegistry::find (const String& extension)
{
    // The caller holds the lock. compare with false ignores case, so "TXT" finds "txt".
    for (const FileType& type : registered)
        if (type.getExtension ().compare (extension, false) == 0)
            return &type;
    for (const FileType& type : standardTypes)
        if (type.getExtension ().compare (extension, false) == 0)
            return &type;
    return nullptr;
}

const FileType* FileTypeRegistry::getFileType (const IUrl& url)
{
    if (url.getType () == IUrl::kFolder)
        return nullptr;
    String name;
    url.getName (name, true);
    int32 dot = name.lastIndex (String ("."));
    // A name without a dot, or ending in one, has no extension: "archive." gives null, while
    // ".zip" still yields "zip".
    if (dot < 0 || dot + 1 >= name.length ())
        return nullptr;
    std::lock_guard<std::mutex> guard (lock);
    return find (name.subString (dot + 1));
}

bool FileTypeRegistry::registerFileType (const FileType& type)
{
    if (type.getExtension ().isEmpty ())
        return false;
    std::lock_guard<std::mutex> guard (lock);
    // An extension already registered is updated in place rather than added twice, which keeps
    // pointers to it valid.
    for (FileType& known : registered)
        if (known.getExtension ().compare (type.getExtension (), false) == 0)
        {
            copyType (known, type);
            return true;
        }
    try
    {
        // Appending to a deque leaves earlier elements where they are, unlike a vector.
        registered.emplace_back ();
        copyType (registered.back (), type);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace Tyx::Files
