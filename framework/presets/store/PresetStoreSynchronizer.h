#pragma once

#include "core/containers/LinkableList.h"
#include "core/containers/ObjectList.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/url/Url.h"

#include <vector>

namespace Tyx {

class IAttributeList;
class IPreset;
class IPresetFileHandler;
class IProgressNotify;
class PresetDescriptor;
class PresetFileRegistry;
class PresetLocation;
class PresetStore;

/// Brings the preset records of a preset store in step with the preset files on disk: the folders on record are
/// compared with those the preset file handlers offer now; the records below no offered folder are dropped (a
/// gone folder's record with them, in one flush, so the next run still finds what a failed one left), then a new
/// folder is recorded whole and a known one compared with its records file by file and sub folder by sub folder,
/// so only new, changed and vanished files cost work. Made on the stack for one run, on the GUI thread.
///
/// The walk never follows a symbolic link to a folder (a link back up would make it endless) and goes at most
/// kMaxDepth folders below a location; both skips are logged once per run. Files are only read, never changed.
class PresetStoreSynchronizer
{
public:
    static constexpr int32 kMaxDepth = 64;     ///< sub folders below a location that are still walked

    /// One entry of a folder listing; entries compare by name, letter case significant.
    class UrlItem : public Linkable
    {
    public:
        explicit UrlItem (const IUrl& url);

        const String& getName () const { return name; }
        const Url& getUrl () const { return url; }

        int32 compare (const Object& other) const override;

    private:
        String name;        ///< the last segment, with its extension
        Url url;
    };

    /// The records of one folder of a location: its sub folders (in name order) and its descriptors (in the
    /// order of their url paths). Folders compare by name, letter case significant.
    class PresetFolder : public Linkable
    {
    public:
        explicit PresetFolder (const String& name = String ());     ///< empty for the location itself

        const String& getName () const { return name; }
        const LinkableList& getChildren () const { return children; }      ///< PresetFolders
        const ObjectList& getDescriptors () const { return descriptors; }  ///< PresetDescriptors

        using Object::load;
        /// Builds the tree of the records below the location into this (empty) root folder, leaving out those
        /// below the nested folders (other locations, each walked on its own); false when the store cannot be read
        /// (the tree is then no picture of the records).
        [[nodiscard]] bool load (PresetStore& store, const IUrl& location, const std::vector<const IUrl*>& nested = {});

        /// No records, in this folder or below.
        bool isEmpty () const { return children.isEmpty () && descriptors.isEmpty (); }
        /// The child of that name (letter case significant), made in name order when there is none.
        PresetFolder& findOrAddChild (const String& childName);
        /// Retains the descriptor and puts it before the first one whose url path compares greater.
        void addDescriptor (PresetDescriptor* descriptor);

        int32 compare (const Object& other) const override;

    private:
        String name;
        LinkableList children;      ///< owning
        ObjectList descriptors;     ///< owning
    };

    /// Over the preset store (borrowed) and the process-wide preset file registry.
    explicit PresetStoreSynchronizer (PresetStore& store);
    /// Over another registry (borrowed): what tests drive.
    PresetStoreSynchronizer (PresetStore& store, PresetFileRegistry& registry);

    /// One run: the locations compared, the records below no offered location dropped with the gone locations,
    /// then each offered location walked (only new ones when locationsOnly), the records written and the
    /// categories read again. The progress (borrowed, may be null) shows the folders and presets and can cancel,
    /// which leaves the records partly updated: a cache the next run rebuilds.
    void run (IProgressNotify* progress, bool locationsOnly);

    /// Records every preset file below a folder that was not on record.
    void scanFolder (const IUrl& folder, const String& relativePath);
    /// Merges a folder on disk with its records: new files added, changed ones refreshed, vanished ones and
    /// their folders dropped. A folder that cannot be listed loses its records.
    void compareFolder (const IUrl& folder, const String& relativePath, PresetFolder& stored);
    /// Adds or refreshes one record; nothing when the descriptor's stamp equals the file's. Nothing is written yet.
    void updateFile (const IUrl& file, const String& relativePath, PresetDescriptor* descriptor);
    /// Queues for removal every record below none of the offered locations (those of the gone ones, and any an
    /// earlier run left behind), then the gone locations themselves; false when the records cannot be read
    /// (nothing queued). A record below a gone location and an offered one belongs to the offered one and stays.
    [[nodiscard]] bool removeUnoffered (const std::vector<const IUrl*>& offered, const std::vector<PresetLocation*>& locations);
    /// Queues every record of the folder and of all its sub folders for removal.
    void removeFolder (PresetFolder& folder);

    /// The relative path of a sub folder: the parent's, a "/" when that is not empty, and the name.
    static String makeSubPath (const String& parentPath, const String& name);
    /// The sub folder a file records: its folder's relative path less the handler's own sub folder rule for the
    /// preset's meta information (the package handler's rule when the handler has none).
    static String relativeSubFolder (IPresetFileHandler& handler, IAttributeList* meta, const String& relativePath,
                                     bool caseSensitive);

private:
    /// One folder of a listing, split into sub folders and preset files, each in name order.
    struct Listing
    {
        LinkableList folders;       ///< UrlItems, owning
        LinkableList files;         ///< UrlItems, owning
    };

    PresetStore& presetStore;
    PresetFileRegistry& registry;
    AutoPtr<FileTypeFilter> fileTypes;     ///< the preset file types, collected afresh for each run
    IProgressNotify* progress = nullptr;
    int32 depth = 0;                ///< folders below the location being walked
    bool linkSkipLogged = false;
    bool depthSkipLogged = false;
    /// The offered locations below the one being walked (borrowed from the run's locations): each is walked on its
    /// own, so the walk of the outer one neither enters them nor takes their records for its own.
    std::vector<const IUrl*> nested;

    /// Opens the file's preset through its handler and notes its sub folder; a new reference, or null.
    IPreset* openPreset (const IUrl& file, const String& relativePath);
    /// Lists a folder; false when the walk is canceled meanwhile (what was listed stays).
    [[nodiscard]] bool listFolder (Listing& listing, const IUrl& folder);
    /// Whether a folder entry may be walked: not a link, and not deeper than kMaxDepth.
    bool mayDescend (const IUrl& folder);
    /// Whether a folder entry is one of the nested locations.
    bool isNested (const IUrl& folder) const;
    /// A progress step: true when the walk goes on, false when canceled.
    [[nodiscard]] bool step ();
    void showText (const String& text);
};

} // namespace Tyx
