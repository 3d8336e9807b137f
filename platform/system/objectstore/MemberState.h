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

private:
    std::vector<Member> members;    ///< every value holds its own reference
    /// Where each name is in members: a stored object may hold any number of rows, so a lookup is not a walk.
    std::unordered_map<std::string, size_t> positions;
};

} // namespace Tyx::ObjectStorage
