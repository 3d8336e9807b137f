#pragma once

#include "core/storables/StringList.h"
#include "presets/datastore/DataStore.h"

namespace Tyx {

class IPreset;
class PresetDescriptor;

/// Keeps one preset descriptor per preset file in the data store, and the list of preset categories on record.
/// A value (copied with its holder); all its operations run on the GUI thread.
class PresetStore
{
public:
    PresetStore ();                                 ///< on the process-wide data store
    explicit PresetStore (DataStore& dataStore);    ///< on another one (borrowed)
    PresetStore (const PresetStore& other);         ///< the same data store, a copy of the categories
    PresetStore& operator= (const PresetStore& other);

    /// Reads the categories again: class IDs of presets of a plug-in class, then categories of the others.
    void loadCategories ();
    const StringList& getCategories () const { return categories; }

    /// The descriptor of the file whose url text (parameters included) equals the url's; retained for the
    /// caller; null when none.
    PresetDescriptor* find (const IUrl& url);
    /// Records a preset file and writes the record at once.
    void add (const IUrl& url, IPreset& preset);
    /// Refreshes the record of a file whose modification time changed (adds one when none).
    void update (const IUrl& url, IPreset& preset);
    /// Drops the record of a file, written at once; nothing when there is none.
    void remove (const IUrl& url);
    /// The descriptors of the files below a folder: a literal prefix test on the url text of the folder with a
    /// final "/". A new iterator or null.
    DataStore::QueryIterator* queryUrlPrefix (const IUrl& folder);

    DataStore& getDataStore () const { return *dataStore; }

    /// The kernel initialiser "PresetStore": registers the preset classes and their indexes with the data store
    /// (which makes the object store and opens its database); always true, so start-up goes on.
    static bool initialize ();

    /// The pattern of the store's Like that matches exactly the texts beginning with the text.
    static String makePrefixPattern (const String& text);

private:
    DataStore* dataStore;
    StringList categories;
};

} // namespace Tyx
