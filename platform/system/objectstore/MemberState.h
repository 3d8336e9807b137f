#pragma once

#include "tyx/core/persistence/IObjectStore.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tyx::ObjectStorage {

/// The members of one object on their way to or from the database, in the order they were set; a member set
/// twice keeps its place and takes the later value.
class MemberState : public Persistence::IObjectState
{
public:
    // IObjectState
    void set (const char* name, const Variant& value) override;
    void setString (const char* name, const String& text) override;
    void setBinary (const char* name, const void* data, int32 size) override;
    Variant get (const char* name) override;

    using Member = std::pair<std::string, Variant>;
    const std::vector<Member>& getMembers () const { return members; }

    /// Up to this many members a name is found by walking them (an object of a class has about a dozen, and a
    /// walk over those costs less than hashing the name); beyond it through a map of their places, since a
    /// stored object may hold any number of rows.
    static constexpr size_t kWalkedMembers = 16;

private:
    std::vector<Member> members;    ///< every value holds its own reference
    /// Where each name is in members, once there are more than kWalkedMembers (empty before).
    std::unordered_map<std::string, size_t> positions;

    /// The place of the name in members, or members.size () when it has none.
    size_t find (const char* name) const;
};

} // namespace Tyx::ObjectStorage
