/*
 * Keeps the process-wide list of preset file handlers and routes preset opening and location
 * rescans through hooks the preset manager installs. Handlers come in through addHandler, from
 * plug-ins during initialize or from other callers, and go back in terminate, which the destructor
 * also runs while any remain. Adding and emptying take the advanced lock exclusively through
 * ExclusiveScope, while lookups walk the vector directly. Opening takes a retained snapshot of the
 * matching handlers before calling any of them. A "LocationsChanged" from an observed handler
 * leads to the manager's rescan hook.
 */
#include "presets/registry/PresetFileRegistry.h"

#include "core/containers/ObjectList.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/kernel/GuiThread.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <vector>

namespace Tyx {

namespace {

/// Takes the lock exclusively for a scope; without a lock (none could be made) nothing is taken.
class ExclusiveScope
{
public:
    // The lock is kept only when lock() returns kResultOk, so the destructor unlocks only what was
    // taken; when locking fails the scope holds nothing and its body runs without the lock.
    explicit ExclusiveScope (Threading::IAdvancedLock* lock) : lock (lock && lock->lock (Threading::kLockExclusive) == kResultOk ? lock : nullptr) {}
    ~ExclusiveScope ()
    {
        if (lock)
            lock->unlock ();
    }
    ExclusiveScope (const ExclusiveScope&) = delete;
    ExclusiveScope& operator= (const ExclusiveScope&) = delete;

private:
    Threading::IAdvancedLock* lock;
};

// Empty until the manager calls setManagerHooks; a null hook falls back to the handler's own
// openPreset, or to doing nothing for a rescan.
PresetFileRegistry::ManagerHooks managerHooks;

} // namespace

void PresetFileRegistry::setManagerHooks (const ManagerHooks& hooks)
{
    // Both function pointers are replaced together, so a later call can also clear a hook by
    // passing null.
    managerHooks = hooks;
}

PresetFileRegistry::PresetFileRegistry ()
: Component (String ("PresetFileRegistry"))
{
    // Creation may fail, leaving primitive and lock null; getLock then returns null and
    // ExclusiveScope takes nothing.
    primitive = adopt (CreateSyncPrimitive (Threading::kAdvancedLockClass, "PresetFileRegistry", 0));
    Threading::IAdvancedLock* face = nullptr;
    // The reference queryInterface hands back is adopted rather than retained again.
    if (primitive && primitive->queryInterface (Threading::IAdvancedLock::iid, reinterpret_cast<void**> (&face)) == kResultOk)
        lock = adopt (face);
}

PresetFileRegistry::~PresetFileRegistry ()
{
    // Handlers still listed (terminate never ran) are given back as terminate would.
    if (!handlers.isEmpty ())
        terminate ();
}

tresult PresetFileRegistry::queryInterface (UIDRef iid, void** object)
{
    // This object answers for both interfaces itself; any other request goes to Component.
    if (answerInterface<IPresetFileRegistry> (this, iid, object) || answerInterface<Threading::ILockProvider> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

void PresetFileRegistry::addHandler (IPresetFileHandler* handler, bool isDefault)
{
    TYX_ASSERT_GUI_THREAD ();
    if (!handler)
        return;
    {
        ExclusiveScope scope (lock);
        // A default handler goes to position 0, ahead of earlier ones, so lookups by file type
        // find it first; any other handler is appended.
        if (!handlers.insertAt (isDefault ? 0 : handlers.count (), handler))
        {
            handler->release ();     // the list could not grow: the reference handed over has no owner
            return;
        }
        // Handlers that are subjects are observed so their "LocationsChanged" reaches notify.
        if (UnknownPtr<ISubject> subject (handler); subject)
            subject->addObserver (this);
        const FileType& type = handler->getFileType ();
        // Invalid types are skipped; a valid type is registered again each time a handler of it is
        // added.
        if (type.isValid ())
            if (IFileTypeRegistry* registry = GetFileTypeRegistry ())
                registry->registerFileType (type);
        // A later default replaces this pointer, while the earlier default stays in the list.
        if (isDefault)
            defaultHandler = handler;
    }
}

IPresetFileHandler* PresetFileRegistry::getHandler (int32 index) const
{
    return index >= 0 && index < handlers.count () ? handlers.at (index) : nullptr;
}

IPresetFileHandler* PresetFileRegistry::findHandlerByFileType (const FileType& type) const
{
    if (!type.isValid ())
        return nullptr;
    // The first match in list order wins, so a default handler shadows others of the same type.
    for (int32 i = 0; i < handlers.count (); i++)
        if (handlers.at (i)->getFileType () == type)
            return handlers.at (i);
    return nullptr;
}

IPresetFileHandler* PresetFileRegistry::findHandlerForUrl (const IUrl& url) const
{
    return findHandlerByFileType (url.getFileType ());
}

void PresetFileRegistry::collectFileTypes (FileTypeFilter& filter) const
{
    for (int32 i = 0; i < handlers.count (); i++)
    {
        const FileType& type = handlers.at (i)->getFileType ();
        if (type.isValid ())
            static_cast<void> (filter.addFileType (type));
    }
}

void PresetFileRegistry::collectReadLocations (ObjectList& locations) const
{
    for (int32 i = 0; i < handlers.count (); i++)
        for (int32 index = 0;; index++)
        {
            auto url = makeAuto<Url> ();
            if (!handlers.at (i)->getReadLocation (*url, nullptr, index))
                break;
            // A folder already collected, such as a write location that is also a read location,
            // is skipped.
            if (locations.findEqual (*url))
                continue;
            // The list takes the reference; when add fails it is released here instead.
            Url* made = url.detach ();
            if (!locations.add (made))
                made->release ();
        }
}

IPreset* PresetFileRegistry::openPreset (const IUrl& url)
{
    // Without a valid type no handler can match, so nothing is opened.
    const FileType type = url.getFileType ();
    if (!type.isValid ())
        return nullptr;
    // A snapshot, each retained: a handler may change the list (or go) while it opens.
    std::vector<AutoPtr<IPresetFileHandler>> candidates;
    for (int32 i = 0; i < handlers.count (); i++)
        if (handlers.at (i)->getFileType () == type)
            candidates.push_back (retained (handlers.at (i)));
    // Handlers are tried in list order, and the first non-null preset is returned.
    for (const AutoPtr<IPresetFileHandler>& handler : candidates)
        if (IPreset* preset = openWithHandler (*handler, url))
            return preset;
    return nullptr;
}

IPreset* PresetFileRegistry::openWithHandler (IPresetFileHandler& handler, const IUrl& url)
{
    return managerHooks.openPreset ? managerHooks.openPreset (handler, url) : handler.openPreset (url);
}

// The handler is not passed on, because the hook rescans whatever locations changed.
void PresetFileRegistry::rescanChangedLocations (IPresetFileHandler&)
{
    if (managerHooks.rescanChangedLocations)
        managerHooks.rescanChangedLocations ();
}

void PresetFileRegistry::notify (ISubject* subject, IMessage& message)
{
    TYX_ASSERT_GUI_THREAD ();
    if (message.getID () != CString ("LocationsChanged"))
    {
        Component::notify (subject, message);
        return;
    }
    // Only a sender that is a preset file handler leads to a rescan; any other sender is ignored.
    if (UnknownPtr<IPresetFileHandler> handler (subject); handler)
        rescanChangedLocations (*handler);
}

tresult PresetFileRegistry::initialize (IUnknown* newContext)
{
    TYX_ASSERT_GUI_THREAD ();
    // This program's own module is always the main module, so the plug-in handlers are always asked for.
    if (IPlugInManager* manager = GetPlugInManager ())
    {
        // Every class listed in the category is instantiated and appended, never as default,
        // before the component itself initializes.
        if (AutoPtr<IPlugInClassList> classes (manager->getClassesOfCategory (kCategory)); classes)
        {
            for (int32 i = 0; i < classes->countClasses (); i++)
            {
                PlugInClassInfo info;
                if (!classes->getClassInfo (i, info))
                    continue;
                // An all-zero class ID stands for the interface's own default class.
                const UID classID = UID (info.classID) == UID () ? UID (IPresetFileHandler::iid) : UID (info.classID);
                IPresetFileHandler* handler = nullptr;
                // The created reference is handed to addHandler, which owns it from then on.
                if (manager->createInstance (classID, IPresetFileHandler::iid, reinterpret_cast<void**> (&handler)) == kResultOk && handler)
                    addHandler (handler, false);
            }
        }
    }
    return Component::initialize (newContext);
}

tresult PresetFileRegistry::terminate ()
{
    TYX_ASSERT_GUI_THREAD ();
    // The list is copied and emptied under the lock, and observers are removed and references
    // dropped afterwards, outside it.
    Vector<IPresetFileHandler*> copy {5};
    {
        ExclusiveScope scope (lock);
        copy = handlers;
        handlers.removeAll ();
        defaultHandler = nullptr;
    }
    for (int32 i = 0; i < copy.count (); i++)
    {
        IPresetFileHandler* handler = copy.at (i);
        if (UnknownPtr<ISubject> subject (handler); subject)
            subject->removeObserver (this);
        // A framework Object is released directly; any other instance goes back through the
        // plug-in manager, or is released when no manager is left.
        if (Object::unknownCast (handler))
            handler->release ();
        else if (IPlugInManager* manager = GetPlugInManager ())
            manager->releaseInstance (handler);
        else
            handler->release ();
    }
    return Component::terminate ();
}

} // namespace Tyx
