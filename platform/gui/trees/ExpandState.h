#pragma once

#include "tyx/gui/IItemTree.h"
#include "tyx/base/Unknown.h"

#include <string>
#include <vector>

namespace Tyx::Gui {

/// The paths of expanded items, relative to the item that captured them (IExpandState).
class ExpandState : public Unknown, public IExpandState
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IExpandState
    int32 countPaths () override { return static_cast<int32> (paths.size ()); }
    bool getPath (int32 index, String& path) override;
    void addPath (const char* path) override;
    bool save (IUnknown* attributes, const char* prefix) override;
    bool load (IUnknown* attributes, const char* prefix) override;

    const std::vector<std::string>& getPaths () const { return paths; }   ///< UTF-8

private:
    std::vector<std::string> paths;
};

} // namespace Tyx::Gui
