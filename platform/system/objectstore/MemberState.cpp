#include "objectstore/MemberState.h"

#include "sql/BlobStream.h"
#include "tyx/strings/String.h"

namespace Tyx::ObjectStorage {

void MemberState::set (const char* name, const Variant& value)
{
    if (!name)
        return;
    Variant held (value);
    held.share ();
    auto [position, added] = positions.try_emplace (name, members.size ());
    if (added)
        members.emplace_back (name, held);
    else
        members[position->second].second = held;
}

void MemberState::setString (const char* name, const String& text)
{
    set (name, Variant (text, true));
}

void MemberState::setBinary (const char* name, const void* data, int32 size)
{
    auto stream = adopt (new Sqlite::BlobStream (data, size < 0 ? 0 : size));
    if (stream)
        set (name, Variant (static_cast<IUnknown*> (static_cast<IMemoryStream*> (stream.get ()))));
}

Variant MemberState::get (const char* name)
{
    if (!name)
        return Variant ();
    auto position = positions.find (name);
    return position != positions.end () ? members[position->second].second : Variant ();
}

} // namespace Tyx::ObjectStorage
