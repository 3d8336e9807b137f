#pragma once

#include "core/storables/StringList.h"
#include "presets/datastore/DataStore.h"
#include "tyx/system/ISearcher.h"

#include <vector>

namespace Tyx {

class HoldingIterator;
class IPreset;
class PresetDescriptor;
class PresetFileRegistry;

/// Keeps one preset descriptor per preset file in the data store, and the list of preset categories on record.
/// A value (copied with its holder); all its operations run on the GUI thread.
class PresetStore
{
public:
    /// Finds the descriptors of a category (the start point's path) whose titles hold the words of the search
    /// terms in order ("a*b": a, then b). Runs on a search worker; every store step takes the data store's lock.
    class PresetSearcher : public Object, public ISearcher
    {
    public:
        /// Retains the description; borrows the data store (process-wide, it outlives every search).
        PresetSearcher (ISearchDescription* description, DataStore& dataStore);

        // IUnknown
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return Object::retain (); }
        uint32 release () override { return Object::release (); }

        // ISearcher
        /// Hands a new Url of each found descriptor to the sink; kResultOk, or 0x80004004 when cancelled.
        tresult find (ISearchResultSink& sink, IProgressNotify* progress) override;

        /// The title pattern of search terms: "%", then each piece between "*" followed by "%".
        static String makeTitlePattern (const String& terms);

    private:
        AutoPtr<ISearchDescription> description;
        DataStore& dataStore;
    };

    PresetStore ();                                 ///< on the process-wide data store
    explicit PresetStore (DataStore& dataStore);    ///< on another one (borrowed)
    PresetStore (const PresetStore& other);         ///< the same data store, a copy of the categories
    PresetStore& operator= (const PresetStore& other);

    /// Reads the categories again: class IDs of presets of a plug-in class, then categories of the others. A
    /// store that cannot be read leaves the list as it was.
    void loadCategories ();
    const StringList& getCategories () const { return categories; }

    /// The descriptor of the file whose url text (parameters included) equals the url's; retained for the
    /// caller; null when none, or when the store cannot be read.
    PresetDescriptor* find (const IUrl& url);
    /// The same, and whether the store could be read: a store that cannot is never taken for one without the
    /// record.
    [[nodiscard]] bool find (const IUrl& url, AutoPtr<PresetDescriptor>& found);
    /// Records a preset file and writes the record at once.
    void add (const IUrl& url, IPreset& preset);
    /// Refreshes the record of a file whose modification time changed (adds one when none); nothing while the
    /// store cannot be read.
    void update (const IUrl& url, IPreset& preset);
    /// Drops the record of a file, written at once; nothing when there is none.
    void remove (const IUrl& url);
    /// The descriptors of the files below a folder: a literal prefix test on the url text of the folder with a
    /// final "/". A new iterator or null.
    DataStore::QueryIterator* queryUrlPrefix (const IUrl& folder);
    /// The descriptors of the files below none of the folders (every descriptor when there are none), by the same
    /// prefix test, in one query. A new iterator or null.
    DataStore::QueryIterator* queryOutside (const std::vector<const IUrl*>& folders);

    /// Compares the preset folders on record with those the handlers of the process-wide registry offer now:
    /// a new folder is recorded and written at once; a gone one stays on record, marked PresetLocation::kGone,
    /// for the synchroniser to drop together with its presets; a second record of a folder is dropped as what it
    /// is, a copy. A new iterator over every location: those on record first (state 0, or
    /// PresetLocation::kGone), then the new ones (PresetLocation::kNew). Null, with nothing recorded or
    /// dropped, while the store cannot be read.
    HoldingIterator* updateLocations ();
    /// The same against the handlers of another registry.
    HoldingIterator* updateLocations (const PresetFileRegistry& registry);

    DataStore& getDataStore () const { return *dataStore; }

    /// The kernel initialiser "PresetStore": registers the preset classes and their indexes with the data store
    /// (which makes the object store and opens its database); always true, so start-up goes on.
    static bool initialize ();
    /// What initialize does, on any data store.
    static void registerClasses (DataStore& dataStore);

    /// The pattern of the store's Like that matches exactly the texts beginning with the text.
    static String makePrefixPattern (const String& text);

private:
    DataStore* dataStore;
    StringList categories;
};

} // namespace Tyx
