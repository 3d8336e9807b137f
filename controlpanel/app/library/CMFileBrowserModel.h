#pragma once

#include "controlpanel/app/library/CMBrowserModelBase.h"

#include "core/containers/ObjectArray.h"

namespace Veltaron {

/// The library list's model: the files of one folder node, in the order the node lists them.
class CMFileBrowserModel : public CMBrowserModelBase
{
public:
    CMFileBrowserModel (Tyx::Browser* browser, bool removable);
    ~CMFileBrowserModel () override;

    /// Lists the node's files (another node than the one listed: set null first to read the same one again) and
    /// announces "changed".
    void setFolder (Tyx::BrowserNode* folder);
    Tyx::BrowserNode* getFolder () const { return folder; }

    Tyx::BrowserNode* getItem (Tyx::int32 position) override;
    Tyx::int32 countItems () override { return files.count (); }
    /// A file item (not a folder) still in the browser's tree becomes its focused node (Browser::focusListedNode).
    bool onItemFocused (const Tyx::ItemIndex& item) override;
    bool canRemoveFiles () const override { return removable; }

protected:
    Tyx::BrowserNode* folder = nullptr;     ///< retained
    Tyx::ObjectArray files;                 ///< owns the listed nodes
    bool removable;
};

} // namespace Veltaron
