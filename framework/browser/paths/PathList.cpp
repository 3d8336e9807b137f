/*
 * Keeps an ordered list of distinct folder URLs and lets a form edit it. PathList owns copies of
 * its URLs and tells observers "changed" whenever it changes. PathListModel observes one list and
 * passes each "changed" on to its view, which shows one row per URL titled with its native path;
 * rows can be removed and dropped URLs added. PathListComponent offers the model as "pathList" and
 * handles the "addPath" and "removePath" buttons. Every dropped or chosen folder passes
 * confirmSearchPath first, which asks before a volume root is added.
 */
#include "browser/paths/PathList.h"
#include "browser/fileops/FileOperations.h"

#include "app/dragdrop/DraggedObjects.h"
#include "app/gui/Alert.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IFolderSelector.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/strings/CString.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

#include <vector>

namespace Tyx {

TYX_DEFINE_CLASS (PathList, Object);
TYX_DEFINE_CLASS_HIDDEN (PathListComponent, Component);

namespace {

// The texts declared between the scope and its end are translated in the scope "PathList".
const TranslationScope pathListScope ("PathList");
const TranslatedString kSelectPath ("Select...");
const TranslatedString kRootQuestion ("Searching the root folder of a volume might be very slow.\n\nDo you really want to add %(1)?");
const TranslationScopeEnd pathListScopeEnd;

enum PathListTags : int32
{
    kAddPath = 100,
    kRemovePath = 101
};

/// The row an item index names, or -1 for an index that is no row.
int32 rowOf (const ItemIndex& item)
{
    // Only kind 0 names a plain row: {0, 3} gives row 3, and any other kind gives -1, for which
    // PathList::at answers null.
    return item.kind == 0 ? static_cast<int32> (item.value) : -1;
}

} // namespace

const String& getSelectPathText ()
{
    return kSelectPath;
}

bool confirmSearchPath (const IUrl& url)
{
    if (!url.isRootPath ())
        return true;
    String question;
    question.appendFormat (kRootQuestion.getText (), Variant (getNativePathString (url)));
    // Only the answer 1 adds the root; any other answer declines it.
    return Alert::ask (question, 0) == 1;
}

PathList::PathList ()
{
    // The array owns the copies that add puts into it.
    urls.setOwnsObjects (true);
}

bool PathList::add (const IUrl& url)
{
    // A copy is made first so that the duplicate check compares it as a Url; a duplicate copy is
    // released again and nothing is signalled.
    auto* copy = new Url;
    if (!copy)
        return false;
    copy->assign (url);
    if (urls.indexOfEqual (*copy) >= 0 || !urls.add (copy))
    {
        copy->release ();
        return false;
    }
    signalChanged ();
    return true;
}

bool PathList::remove (int32 index)
{
    Object* url = urls.at (index);
    if (!url || !urls.remove (url))
        return false;
    url->release ();
    signalChanged ();
    return true;
}

void PathList::removeAll ()
{
    if (urls.isEmpty ())
        return;
    urls.removeAll ();
    signalChanged ();
}

Url* PathList::at (int32 index) const
{
    return static_cast<Url*> (urls.at (index));
}

Object* PathList::clone () const
{
    auto* copy = new PathList;
    if (!copy)
        return nullptr;
    for (int32 i = 0; i < count (); i++)
        copy->add (*at (i));
    return copy;
}

PathListModel::~PathListModel ()
{
    // Passing null removes this model from the list's observers before the model goes away.
    setPathList (nullptr);
}

tresult PathListModel::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemModel> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

void PathListModel::setPathList (PathList* list)
{
    // The old list is unobserved before the new one is shared, so the model observes at most one
    // list. The signal is sent even for null, so the view counts its rows again.
    if (pathList)
        pathList->removeObserver (this);
    pathList.share (list);
    if (pathList)
        pathList->addObserver (this);
    signalChanged ();
}

void PathListModel::notify (ISubject* subject, IMessage& message)
{
    // Only the observed list's "changed" is passed on; other subjects and messages are ignored.
    if (pathList && subject == static_cast<ISubject*> (pathList.get ()) && message.getID () == "changed")
        signalChanged ();
}

int32 PathListModel::countItems ()
{
    return pathList ? pathList->count () : 0;
}

bool PathListModel::getItemTitle (String& title, const ItemIndex& item)
{
    // A row outside the list, or an index of another kind, makes at() answer null, so no title is
    // given.
    const Url* url = pathList ? pathList->at (rowOf (item)) : nullptr;
    if (!url)
        return false;
    title = getNativePathString (*url);
    return true;
}

bool PathListModel::onItemFocused (const ItemIndex& item)
{
    focusIndex = rowOf (item);
    return true;
}

bool PathListModel::removeItem (const ItemIndex& item)
{
    if (!pathList || !pathList->remove (rowOf (item)))
        return false;
    // The focused row went (or moved): a second press removes nothing until a row is focused again.
    focusIndex = -1;
    return true;
}

bool PathListModel::canInsertData (const ItemIndex&, IUnknown* data)
{
    // One URL among the dragged objects is enough; whether it is a file or a folder only matters
    // when it is inserted.
    for (IUnknown* object : getDraggedObjects (data))
        if (UnknownPtr<IUrl> url (object); url)
            return true;
    return false;
}

bool PathListModel::insertData (const ItemIndex&, IUnknown* data)
{
    if (!pathList)
        return false;
    bool any = false;
    for (IUnknown* object : getDraggedObjects (data))
    {
        UnknownPtr<IUrl> dropped (object);
        if (!dropped)
            continue;
        Url url (*dropped);
        // A dropped file adds the folder that contains it.
        if (url.getType () == IUrl::kFile)
            url.ascend ();
        if (confirmSearchPath (url))
        {
            // The result of add is ignored, so a URL already in the list still makes the answer
            // true.
            pathList->add (url);
            any = true;
        }
    }
    return any;
}

PathListComponent::PathListComponent (const String& name)
    : Component (name.isEmpty () ? String ("PathList") : name, String ()), model (makeAuto<PathListModel> ())
{
    parameters.addParam (CString ("addPath"), kAddPath);
    parameters.addParam (CString ("removePath"), kRemovePath);
}

PathListComponent::~PathListComponent () = default;

Object* PathListComponent::clone () const
{
    // The copy's model shares and observes the same list, so both components edit one list.
    auto* copy = new PathListComponent (const_cast<PathListComponent*> (this)->getName ());     // getName is not const
    if (copy)
        copy->setPathList (model->getPathList ());
    return copy;
}

IUnknown* PathListComponent::getObject (const CString& name)
{
    // Any other name answers null.
    return name == "pathList" ? static_cast<IItemModel*> (model.get ()) : nullptr;
}

tresult PathListComponent::paramChanged (IParameter* parameter)
{
    // A null parameter gets the tag -1, which matches no case, so the dereferences below only
    // happen for a real parameter.
    const int32 tag = parameter ? parameter->getTag () : -1;
    // The buttons spring back, so the next press is a change again.
    if (tag == kRemovePath || tag == kAddPath)
        parameter->setValue (Variant (int64 (0)), false);
    if (tag == kRemovePath)
    {
        if (model->getFocusIndex () != -1 && model->getPathList ())
        {
            model->getPathList ()->remove (model->getFocusIndex ());
            // {0, -1} clears the focus through rowOf, so a second press removes nothing until a
            // row is focused again.
            model->onItemFocused (ItemIndex {0, -1});
        }
    }
    else if (tag == kAddPath)
    {
        IFolderSelector* made = nullptr;
        IPlugInManager* plugIns = GetPlugInManager ();
        if (!plugIns || plugIns->createInstance (kFolderSelectorClass, IFolderSelector::iid, reinterpret_cast<void**> (&made)) != kResultOk)
            return kResultTrue;
        AutoPtr<IFolderSelector> selector = adopt (made);
        if (selector && selector->run (String (), 0) && selector->getFolder ())
            if (confirmSearchPath (*selector->getFolder ()) && model->getPathList ())
                model->getPathList ()->add (*selector->getFolder ());
    }
    return kResultTrue;
}

} // namespace Tyx
