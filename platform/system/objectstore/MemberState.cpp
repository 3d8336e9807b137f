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
    for (auto& member : members)
        if (member.first == name)
        {
            member.second = held;
            return;
        }
    members.emplace_back (name, held);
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
    for (const auto& member : members)
        if (name && member.first == name)
            return member.second;
    return Variant ();
}

} // namespace Tyx::ObjectStorage
