#pragma once

#include "core/objects/Object.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class Attributes;
class IExpandState;
class IItemTree;

/// One tab of a browser: its caption, the path of the node that was the effective root (empty for the tree
/// root), the path of the node the list showed, the tree's expand state and the two scroll positions of the
/// tree. The expand state exists in two forms: live (the GUI module's object, made by capturing the tree) and
/// stored (the attributes it was saved to or loaded from); the stored form turns live on demand.
class BrowserState : public Object
{
    TYX_DECLARE_CLASS (BrowserState, Object)

public:
    BrowserState ();
    /// Name, paths and the expand state (in stored form) through a saved copy, and the scroll positions.
    BrowserState (const BrowserState& other);
    BrowserState& operator= (const BrowserState&) = delete;
    ~BrowserState () override;

    Object* clone () const override;                              ///< the copy
    bool load (const Storage& storage) override;                  ///< "name", "root", "focus", "state"; true
    bool save (const Storage& storage) const override;            ///< the same; "state" only with an expand state
    bool toString (String& text, int32 flags = 0) const override; ///< the name (what the tab bar shows)

    /// The live expand state (borrowed): made by the tree from the stored form when there is only that; null
    /// without either.
    IExpandState* getExpandState (IItemTree* tree);
    /// Takes over the object (the caller's reference; a freshly captured state) and drops the stored form.
    void setExpandState (IExpandState* state);

    const String& getName () const { return name; }
    void setName (const String& text) { name = text; }
    const MutableCString& getRootPath () const { return rootPath; }
    void setRootPath (const CString& path) { rootPath = path; }
    const MutableCString& getFocusPath () const { return focusPath; }
    void setFocusPath (const CString& path) { focusPath = path; }
    int32 getScrollFirst () const { return scrollFirst; }
    int32 getScrollSecond () const { return scrollSecond; }
    void setScroll (int32 first, int32 second)
    {
        scrollFirst = first;
        scrollSecond = second;
    }
    bool hasStoredExpandState () const { return savedExpandState != nullptr; } ///< the stored form exists

private:
    String name;
    MutableCString rootPath;
    MutableCString focusPath;
    int32 scrollSecond = 0;
    int32 scrollFirst = 0;
    /// The stored form; mutable because saving turns a live state into it.
    mutable AutoPtr<Attributes> savedExpandState;
    AutoPtr<IExpandState> expandState;
};

} // namespace Tyx
