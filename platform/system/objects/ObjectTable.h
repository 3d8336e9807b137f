#pragma once

#include "tyx/system/IObjectTable.h"

#include <mutex>
#include <string>
#include <vector>

namespace Tyx {

/// Published objects in publishing order; a handful at most, so lookups walk the list.
class ObjectTable : public Unknown, public IObjectTable
{
public:
    ObjectTable () = default;
    ~ObjectTable () override;

    /// Releases every published object: the module's end.
    void clear ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IObjectTable
    tresult registerObject (IUnknown* object, UIDRef id, const char* name, int32 flags) override;
    tresult unregisterObject (IUnknown* object) override;
    IUnknown* getObjectByName (const char* name) override;
    IUnknown* getObjectByID (UIDRef id) override;
    int32 countObjects () override;
    IUnknown* getObjectAt (int32 index) override;

private:
    struct Entry
    {
        IUnknown* object;       ///< one reference
        UIDBytes id;
        std::string name;
        int32 flags;
    };

    std::mutex lock;
    std::vector<Entry> entries;
};

} // namespace Tyx
