/*
 * Lets a form pick one folder. PathSelector holds a copy of the selected URL, shows its native
 * path in "pathString" and opens a folder selector when "selectPath" is pressed.
 * PathSelectorWithHistory also keeps each selected URL as an entry of the list parameter
 * "pathHistory"; picking an entry selects its URL, and mounted volumes can be added as entries.
 * When that menu is extended it gets "Select...", a command that runs the same browse as the
 * button.
 */
#include "browser/paths/PathSelector.h"
#include "browser/fileops/FileOperations.h"
#include "browser/files/UrlKind.h"
#include "browser/paths/PathList.h"

#include "app/params/ListParam.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IFolderSelector.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/strings/CString.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PathSelector, Component);
TYX_DEFINE_CLASS_HIDDEN (PathSelectorWithHistory, PathSelector);

namespace {

enum PathSelectorTags : int32
{
    kPathStringTag = 100,
    kSelectPathTag = 101,
    kPathHistoryTag = 103
};

} // namespace

PathSelector::PathSelector (const String& name) : Component (name.isEmpty () ? String ("PathSelector") : name, String ())
{
    parameters.addString (CString ("pathString"), kPathStringTag);
    parameters.addParam (CString ("selectPath"), kSelectPathTag);
}

Object* PathSelector::clone () const
{
    auto* copy = new PathSelector (const_cast<PathSelector*> (this)->getName ());     // getName is not const
    // The URL is copied straight into the field, so the copy's "pathString" is not set and no
    // "changed" is sent.
    if (copy)
        copy->path = path;
    return copy;
}

void PathSelector::setPath (const IUrl& url)
{
    path.assign (url);
    // The field shows the native form of the stored copy, not of the URL passed in.
    if (IParameter* shown = findParameterByTag (kPathStringTag))
        shown->fromString (getNativePathString (path), false);
    signalChanged ();
}

void PathSelector::setEnabled (bool state)
{
    if (IParameter* select = findParameterByTag (kSelectPathTag))
        select->enable (state);
}

bool PathSelector::browse ()
{
    IFolderSelector* made = nullptr;
    IPlugInManager* plugIns = GetPlugInManager ();
    // If no selector can be made, the answer is false and the selection stays as it was.
    if (!plugIns || plugIns->createInstance (kFolderSelectorClass, IFolderSelector::iid, reinterpret_cast<void**> (&made)) != kResultOk || !made)
        return false;
    AutoPtr<IFolderSelector> selector = adopt (made);
    // The selector opens at the folder that is selected now.
    selector->setFolder (path);
    if (!selector->run (String (), 0) || !selector->getFolder ())
        return false;
    const Url chosen (*selector->getFolder ());
    // The chosen folder is copied and passed through the virtual setPath, so a selector with
    // history also records it and selects its entry.
    setPath (chosen);
    return true;
}

tresult PathSelector::paramChanged (IParameter* parameter)
{
    if (parameter && parameter->getTag () == kSelectPathTag)
    {
        parameter->setValue (Variant (int64 (0)), false);      // the button springs back
        browse ();
    }
    return kResultTrue;
}

PathSelectorWithHistory::PathSelectorWithHistory (const String& name) : PathSelector (name)
{
    parameters.addMenu (CString ("pathHistory"), kPathHistoryTag);
}

Object* PathSelectorWithHistory::clone () const
{
    auto* copy = new PathSelectorWithHistory (const_cast<PathSelectorWithHistory*> (this)->getName ());
    if (!copy)
        return nullptr;
    // Entries are copied in order and keep their titles.
    if (ListParam* entries = history ())
        for (int32 i = 0; i < entries->countItems (); i++)
            if (auto* entry = dynamic_cast<UrlWithTitle*> (entries->getItemAt (i)))
                copy->addToHistory (*entry, entry->getTitle ());
    // Only the base setPath is called here, which shows the path and signals; the overriding one
    // would add the path to the history, which already holds the copied entries.
    copy->PathSelector::setPath (path);
    return copy;
}

ListParam* PathSelectorWithHistory::history () const
{
    return dynamic_cast<ListParam*> (findParameterByTag (kPathHistoryTag));
}

void PathSelectorWithHistory::setPath (const IUrl& url)
{
    PathSelector::setPath (url);
    const int32 index = addToHistory (url, String ());
    // The menu is set to the path's entry, whether that entry is new or was already there.
    if (IParameter* menu = findParameterByTag (kPathHistoryTag))
        menu->setValue (Variant (index), false);
}

void PathSelectorWithHistory::setEnabled (bool state)
{
    PathSelector::setEnabled (state);
    if (IParameter* menu = findParameterByTag (kPathHistoryTag))
        menu->enable (state);
}

int32 PathSelectorWithHistory::addToHistory (const IUrl& url, const String& title)
{
    ListParam* entries = history ();
    if (!entries)
        return -1;
    AutoPtr<UrlWithTitle> entry = makeAuto<UrlWithTitle> (url, title);
    const int32 existing = entries->indexOfObject (entry->asUnknown ());
    // A URL that is already in the history answers its entry's index and adds no second entry.
    if (existing >= 0)
        return existing;
    entries->appendObject (entry->asUnknown (), -1);
    // After the append the list's maximum is the index of the last entry: three entries before the
    // append give 3. A result of 0 means the history was empty, so the new entry is selected; that
    // setPath calls addToHistory again, which finds the entry at 0 and stops there.
    const int32 last = static_cast<int32> (entries->getMax ().getInt ());
    if (last != 0)
        return last;
    setPath (url);
    return 0;
}

int32 PathSelectorWithHistory::addVolumes (int32 typeMask)
{
    Url list;
    list.setUrl (String ("file:///"), IUrl::kFolder);
    IFileSystem& files = File::getFileSystem ();
    AutoPtr<IFileIterator> volumes = adopt (files.newIterator (list, IFileSystem::kIterateFiles | IFileSystem::kIterateFolders));
    if (!volumes)
        return 0;
    int32 added = 0;
    while (const IUrl* volume = volumes->next ())
    {
        VolumeInfo info;
        // Volumes whose info cannot be read are skipped. Only the low five bits of the type choose
        // the bit: a type of 33 gives 33 AND 31 = 1, so it passes only if the mask has the bit 1
        // << 1 = 2.
        if (!files.getVolumeInfo (info, *volume) || (typeMask & (1 << (info.type & 31))) == 0)
            continue;
        const Url copy (*volume);
        addToHistory (copy, getVolumeTitle (copy, info));
        // The count includes matching volumes whose entries were already in the history.
        added++;
    }
    return added;
}

tresult PathSelectorWithHistory::paramChanged (IParameter* parameter)
{
    if (parameter && parameter->getTag () == kPathHistoryTag)
    {
        ListParam* entries = history ();
        const int32 index = static_cast<int32> (parameter->getValue ().getInt ());
        // An index with no entry, or an entry that is not a URL with a title, changes nothing but
        // is still answered as handled.
        if (auto* entry = entries ? dynamic_cast<UrlWithTitle*> (entries->getItemAt (index)) : nullptr)
        {
            const Url chosen (*entry);      // the entry may not outlive the history's change
            setPath (chosen);
        }
        return kResultTrue;
    }
    // Other tags, such as "selectPath", go to the plain selector.
    return PathSelector::paramChanged (parameter);
}

void PathSelectorWithHistory::notify (ISubject* subject, IMessage& message)
{
    if (message.getID () != "extendMenu")
    {
        // Every message other than "extendMenu" goes to the plain selector.
        PathSelector::notify (subject, message);
        return;
    }
    UnknownPtr<IMenu> menu (message.getArg (0).getObject ());
    if (!menu)
        return;
    // A separator is added only when the menu already has items.
    if (menu->countItems () > 0)
        menu->addSeparator ();
    // The item sends the command "Path"/"Select", which interpretCommand below handles.
    menu->addCommandItem (getSelectPathText (), CString ("Path"), CString ("Select"));
}

bool PathSelectorWithHistory::interpretCommand (const CommandMsg& message)
{
    if (message.category == "Path" && message.name == "Select")
    {
        // A check-only command is answered true without browsing, so the item is offered as
        // available.
        if ((message.flags & CommandMsg::kCheckOnly) == 0)
            browse ();
        return true;
    }
    return PathSelector::interpretCommand (message);
}

} // namespace Tyx
