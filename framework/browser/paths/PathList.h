#pragma once

#include "app/components/Component.h"
#include "app/models/AbstractItemModel.h"
#include "core/containers/ObjectArray.h"
#include "core/url/Url.h"
#include "tyx/app/models/IItemModel.h"

namespace Tyx {

/// An ordered list of distinct URLs (copies) that tells its observers "changed" when it changes.
class PathList : public Object
{
    TYX_DECLARE_CLASS (PathList, Object)

public:
    PathList ();

    /// Appends a copy; false (nothing signalled) when an equal URL is in the list.
    bool add (const IUrl& url);
    /// Removes the URL at the index; false outside the list.
    bool remove (int32 index);
    /// Empties the list; an empty list signals nothing.
    void removeAll ();
    int32 count () const { return urls.count (); }
    bool isEmpty () const { return urls.isEmpty (); }
    Url* at (int32 index) const;                       ///< borrowed; null outside 0..count-1
    Iterator* newIterator () const { return urls.newIterator (); }   ///< the caller releases it

    // Object
    Object* clone () const override;                    ///< a new list of copies

private:
    ObjectArray urls;
};

/// Shows a path list in a list view: one row per URL, titled with its native path; rows can be removed, and
/// dropped folders (or the folders of dropped files) are added.
class PathListModel : public Object, public AbstractItemModel
{
public:
    PathListModel () = default;
    ~PathListModel () override;

    void setPathList (PathList* list);                  ///< retained and observed; "changed" follows
    PathList* getPathList () const { return pathList; }
    int32 getFocusIndex () const { return focusIndex; }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // Object
    void notify (ISubject* subject, IMessage& message) override;   ///< the list's "changed" passed on

    // IItemModel
    void attachView (IItemView*) override {}
    void detachView (IItemView*) override {}
    int32 countItems () override;
    bool getItemTitle (String& title, const ItemIndex& item) override;
    bool onItemFocused (const ItemIndex& item) override;
    bool canRemoveItem (const ItemIndex&) override { return true; }
    bool removeItem (const ItemIndex& item) override;
    bool canInsertData (const ItemIndex& item, IUnknown* data) override;
    bool insertData (const ItemIndex& item, IUnknown* data) override;

private:
    int32 focusIndex = -1;
    AutoPtr<PathList> pathList;
};

/// The component "PathList" of a form that edits a path list: the object "pathList" (the model), the buttons
/// "addPath" (asks for a folder) and "removePath" (removes the focused row).
class PathListComponent : public Component
{
    TYX_DECLARE_CLASS (PathListComponent, Component)

public:
    explicit PathListComponent (const String& name = String ());
    ~PathListComponent () override;

    void setPathList (PathList* list) { model->setPathList (list); }
    PathListModel* getModel () const { return model; }

    // IController
    IUnknown* getObject (const CString& name) override;    ///< "pathList": the model

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;

    // Object
    Object* clone () const override;                        ///< a new component over the same path list

private:
    AutoPtr<PathListModel> model;
};

/// True unless the URL is the root folder of a volume and the user declines to add it (searching there is slow).
bool confirmSearchPath (const IUrl& url);

/// "Select..." (scope "PathList"), the path selectors' menu entry.
const String& getSelectPathText ();

} // namespace Tyx
