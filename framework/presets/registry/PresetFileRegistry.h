#pragma once

#include "app/components/Component.h"
#include "app/components/RuntimeEnvironment.h"
#include "core/containers/Vector.h"
#include "presets/model/IPreset.h"
#include "presets/registry/ILockProvider.h"

namespace Tyx {

class FileTypeFilter;
class ObjectList;

/// The process-wide list of preset file handlers: finds the handler of a file type, opens preset files, tells
/// the file-type registry every handler's type, lends its lock to readers of the list and passes on a handler's
/// "LocationsChanged". It owns the one reference each handler's creator handed over. The list changes only under
/// the lock held exclusively; lookups run on the GUI thread without it.
class PresetFileRegistry : public Component,
                           public ComponentSingleton<PresetFileRegistry>,
                           public IPresetFileRegistry,
                           public Threading::ILockProvider
{
public:
    PresetFileRegistry ();
    ~PresetFileRegistry () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IPresetFileRegistry
    IPreset* openPreset (const IUrl& url) override;             ///< the first preset a handler of its type opens

    // ILockProvider
    Threading::IAdvancedLock* getLock () override { return lock; }

    // IComponent
    tresult initialize (IUnknown* newContext) override;         ///< adds the plug-in handlers first
    tresult terminate () override;                              ///< empties the list and gives the handlers back

    /// Takes over the caller's reference; a default handler goes first and becomes the default handler.
    void addHandler (IPresetFileHandler* handler, bool isDefault);
    IPresetFileHandler* findHandlerByFileType (const FileType& type) const;     ///< borrowed, or null
    IPresetFileHandler* findHandlerForUrl (const IUrl& url) const;              ///< borrowed, or null
    void collectFileTypes (FileTypeFilter& filter) const;      ///< each handler's valid type, in list order
    /// Each handler's read locations as new urls into an owning list, each folder once, in list order.
    void collectReadLocations (ObjectList& locations) const;
    IPresetFileHandler* getDefaultHandler () const { return defaultHandler; }   ///< borrowed, or null
    int32 countHandlers () const { return handlers.count (); }
    IPresetFileHandler* getHandler (int32 index) const;        ///< borrowed; null outside 0..count-1

    /// A handler's "LocationsChanged": its changed locations are rescanned.
    void notify (ISubject* subject, IMessage& message) override;

    static constexpr const char* kCategory = "PresetFileHandler";   ///< plug-in handlers' class category

    /// What the preset manager does for the registry. The manager builds on the registry (and on the preset
    /// store, which reads the registry's handlers), so it hands these in from its static initialiser rather
    /// than being named here.
    struct ManagerHooks
    {
        IPreset* (*openPreset) (IPresetFileHandler& handler, const IUrl& url) = nullptr;  ///< opening with the store
        void (*rescanChangedLocations) () = nullptr;   ///< the folders that came or went are scanned
    };
    static void setManagerHooks (const ManagerHooks& hooks);

protected:
    /// Opens the url with one handler: the preset manager, which makes it known to the preset store (the
    /// handler alone before the manager's hooks are in).
    virtual IPreset* openWithHandler (IPresetFileHandler& handler, const IUrl& url);
    /// A handler's locations changed: the preset manager scans the folders that came or went.
    virtual void rescanChangedLocations (IPresetFileHandler& handler);

private:
    // Changed by the GUI thread only, under the lock held exclusively; read by the GUI thread without it and
    // by any other thread under it held shared.
    Vector<IPresetFileHandler*> handlers {5};   ///< owning: the creators' references
    IPresetFileHandler* defaultHandler = nullptr;
    // Set at construction, released at the end: any thread.
    AutoPtr<Threading::ISyncPrimitive> primitive;
    AutoPtr<Threading::IAdvancedLock> lock;             ///< the primitive's lock face; goes before it
};

} // namespace Tyx
