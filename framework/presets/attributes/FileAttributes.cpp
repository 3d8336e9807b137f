/*
 * Gives each file's attribute entry a key made from its url text and that text's hash, and orders
 * and hashes entries by that key. Entries are stored as the read time plus a copy of their
 * entries. The XML variant also stores the path, because the base load does not set it.
 */
#include "presets/attributes/FileAttributes.h"

#include "core/attributes/Storage.h"
#include "core/boxed/Boxed.h"
#include "core/url/Url.h"

#include <ctime>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (FileAttributes, Attributes);
TYX_DEFINE_CLASS_PERSISTENT (XmlFileAttributes, FileAttributes, "FileAttributes");

DateTime presentLocalTime ()
{
    timespec clock {};
    ::clock_gettime (CLOCK_REALTIME, &clock);
    tm local {};
    DateTime result;
    // If localtime_r fails, the default DateTime is returned.
    if (::localtime_r (&clock.tv_sec, &local))
    {
        // tm counts years from 1900 and months from 0; nanoseconds become milliseconds below, so
        // 999999999 gives 999.
        result.year = local.tm_year + 1900;
        result.month = local.tm_mon + 1;
        result.day = local.tm_mday;
        result.hour = local.tm_hour;
        result.minute = local.tm_min;
        result.second = local.tm_sec;
        result.millisecond = static_cast<int32> (clock.tv_nsec / 1000000);
    }
    return result;
}

FileAttributes::FileAttributes (const IUrl& url)
{
    setPath (makePath (url));
}

String FileAttributes::makePath (const IUrl& url)
{
    String text;
    url.getUrl (text, false);
    Url copy (url);
    if (!copy.isCaseSensitive ())
        text.toLowercase ();
    return text;
}

int32 FileAttributes::makeHash (const String& path)
{
    // Masking the top bit keeps the hash non-negative, which compare's subtraction and the modulo
    // in getHashCode rely on.
    return static_cast<int32> (path.getHashCode () & 0x7fffffffu);
}

void FileAttributes::setPath (const String& text)
{
    path = text;
    hash = makeHash (path);
}

int32 FileAttributes::compare (const Object& other) const
{
    const auto* entry = Tyx::unknownCast<FileAttributes> (const_cast<Object&> (other).asUnknown ());
    if (!entry)
        return Attributes::compare (other);
    // Both hashes have the top bit clear: the difference cannot overflow.
    if (int32 difference = hash - entry->hash)
        return difference;
    return path.compare (entry->path, true);
}

int32 FileAttributes::getHashCode (int32 size) const
{
    // The hash is never negative, so the bucket lies in 0..size-1: hash 25 and size 10 give 5. A
    // size of zero or less gives 0.
    return size > 0 ? hash % size : 0;
}

bool FileAttributes::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    Boxed::DateTime time (modified);
    if (!time.save (storage))
        return false;
    auto copy = makeAuto<Attributes> ();
    copy->copyFrom (*this);
    return list.setAttribute ("data", Variant (copy->asUnknown ()), IAttributeList::kShare);
}

bool FileAttributes::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    Variant time;
    if (!list.getAttribute (time, "time") || !time.isString ())
        return false;
    Boxed::DateTime boxed;
    boxed.load (storage);
    modified = boxed.getValue ();
    // Emptied first, so loading replaces the entries instead of adding to them; a missing "data"
    // still returns true, with no entries.
    removeAll ();
    Variant data;
    list.getAttribute (data, "data");
    if (auto* entries = Tyx::unknownCast<Attributes> (data.getObject ()))
        copyFrom (*entries);
    return true;
}

bool XmlFileAttributes::save (const Storage& storage) const
{
    storage.getAttributes ().setAttribute ("url", Variant (path, true), 0);
    return FileAttributes::save (storage);
}

bool XmlFileAttributes::load (const Storage& storage)
{
    Variant url;
    storage.getAttributes ().getAttribute (url, "url");
    String text;
    if (url.isString ())
        url.toString (text);
    if (text.isEmpty ())
        return false;
    // Sets the hash too, so that lookup and compare see the stored path.
    setPath (text);
    return FileAttributes::load (storage);
}

} // namespace Tyx
