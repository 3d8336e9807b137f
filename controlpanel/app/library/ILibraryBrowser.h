#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {
class IUrl;
class IView;
class String;
class Url;
struct CommandMsg;
struct Rect;
} // namespace Tyx

namespace Veltaron {

/// The file list of a library panel as the panel drives it: the file browser behind the list (its top-level
/// folders and its focused folder), the list view's selection and the list's item model. The library file browser
/// is one; the panel makes it with its first list view through the creator it was given.
class ILibraryBrowser : public Tyx::IUnknown
{
public:
    /// Adds a top-level folder titled as given.
    virtual void addLibraryFolder (const Tyx::IUrl& folder, const Tyx::String& title) = 0;
    /// Walks to the url's node, expands and focuses it; nothing when there is none.
    virtual void focusFolder (const Tyx::IUrl& url, bool expand) = 0;
    /// A node is focused (the list shows its files).
    virtual bool hasFocusedNode () = 0;
    /// The focused node rebuilds its children and the list shows them again.
    virtual void refreshList () = 0;
    /// A new list view of the size bound to the list's model, attached to all edges of its parent; the caller
    /// gets the reference. Null when none can be made.
    virtual Tyx::IView* createListView (const Tyx::Rect& size) = 0;
    /// The list view's selection is empty.
    virtual bool isSelectionEmpty () = 0;
    /// The url of the last file item of the selection, in the selection's order; false when it holds none.
    virtual bool getLastSelectedFile (Tyx::Url& file) = 0;
    /// Hands a command to the list's item model for the current selection; true when it was handled.
    virtual bool interpretListCommand (const Tyx::CommandMsg& command) = 0;

    static constexpr Tyx::UIDBytes iid = Tyx::uidFromText ("{d3ee418f-f900-4816-9fc0-1677c4c2d690}");
};

} // namespace Veltaron
