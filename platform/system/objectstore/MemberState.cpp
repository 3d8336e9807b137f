/*
 * Keeps one object's members as name and value pairs in the order they were first set. Lookups
 * walk the list while it holds at most kWalkedMembers entries and go through the positions map
 * beyond that. set fills the map the moment the list first passes that size and adds each later
 * new name to it, so the map is complete whenever find uses it.
 */
#include "objectstore/MemberState.h"

#include "sql/BlobStream.h"
#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx::ObjectStorage {

size_t MemberState::find (const char* name) const
{
    // More than kWalkedMembers members means set has already entered every name in positions.
    if (members.size () > kWalkedMembers)
    {
        auto position = positions.find (name);
        return position != positions.end () ? position->second : members.size ();
    }
    // The length is compared first, so most names that differ are ruled out before any bytes are
    // compared.
    const size_t length = std::strlen (name);
    for (size_t i = 0; i < members.size (); i++)
    {
        const std::string& candidate = members[i].first;
        if (candidate.size () == length && std::memcmp (candidate.data (), name, length) == 0)
            return i;
    }
    return members.size ();
}

void MemberState::set (const char* name, const Variant& value)
{
    if (!name)
        return;
    // The copy takes its own reference, as every stored value does, so the caller's Variant may
    // go.
    Variant held (value);
    held.share ();
    const size_t position = find (name);
    if (position < members.size ())
    {
        // A repeated name keeps its place, so positions needs no change.
        members[position].second = held;
        return;
    }
    if (members.empty ())
        members.reserve (kWalkedMembers);
    members.emplace_back (name, held);
    // For example, the 17th new name enters all 17 places at once, and the 18th then adds only its
    // own place.
    if (members.size () == kWalkedMembers + 1)
        for (size_t i = 0; i < members.size (); i++)
            positions.emplace (members[i].first, i);
    else if (members.size () > kWalkedMembers + 1)
        positions.emplace (members.back ().first, members.size () - 1);
}

void MemberState::setString (const char* name, const String& text)
{
    set (name, Variant (text, true));
}

void MemberState::setBinary (const char* name, const void* data, int32 size)
{
    // A negative size is taken as an empty blob.
    auto stream = adopt (new Sqlite::BlobStream (data, size < 0 ? 0 : size));
    if (stream)
        set (name, Variant (static_cast<IUnknown*> (static_cast<IMemoryStream*> (stream.get ()))));
}

Variant MemberState::get (const char* name)
{
    if (!name)
        return Variant ();
    const size_t position = find (name);
    return position < members.size () ? members[position].second : Variant ();
}

} // namespace Tyx::ObjectStorage
