/*
 * Tests PresetManager against a store fixture and a registry with two ManagerHandlers: one for
 * "mgrpreset" files under a single read location, and one that opens "mgrcollection" collections
 * which note what they were asked for. The tests cover choosing a collection member from URL
 * parameters, recording only files inside a read location, opening while the database is locked,
 * the "Presets" commands with and without a progress dialog class, and rescanning only changed
 * locations. DialogRecord is a process-wide record that SetUp resets. The plug-in manager fills it
 * through RecordedDialog instances made under the progress dialog name, and the tests that
 * register that class unregister it again.
 */
#include "framework/presets/PresetStoreFixture.h"
#include "framework/presets/SqliteLocker.h"
#include "framework/presets/TestPreset.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/manager/PresetManager.h"
#include "presets/model/ObjectPreset.h"
#include "presets/model/PresetHandler.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/registry/PresetFileRegistry.h"
#include "support/MessageRecorder.h"
#include "support/OutsideTool.h"
#include "support/Printers.h"
#include "support/QuietProgress.h"

#include "app/components/Component.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Tyx::Testing {
namespace {

/// A collection of three members that notes the parameters it was asked to choose by.
class NotingCollection : public ObjectPresetCollection
{
public:
    NotingCollection ()
    {
        // Members are added in order, so "first", "second" and "third" sit at indices 0 to 2. The
        // AutoPtr only releases the reference that addPreset returns.
        for (const char* name : {"first", "second", "third"})
        {
            auto meta = makeAuto<Attributes> ();
            meta->setAttribute ("Document:Title", Variant (String (name), true), 0);
            AutoPtr<IPreset> member = adopt (addPreset (meta));
        }
    }

    // Records the "name" parameter when it is a string, and "?" otherwise, then always returns
    // null. A lookup by parameters never yields a member, but the test can see what was asked.
    IPreset* findPreset (IAttributeList* parameters) override
    {
        Variant value;
        if (parameters && parameters->getAttribute (value, "name") && value.isString ())
            value.toString (askedFor);
        else
            askedFor = "?";
        return nullptr;
    }

    String askedFor;
};

/// Files of the type "mgrpreset" below its one read location, and collections of the type "mgrcollection".
class ManagerHandler : public PresetHandler
{
public:
    ManagerHandler (const Url& location, const char* extension) : location (location), type ("Manager", extension) {}

    const FileType& getFileType () override { return type; }
    bool getReadLocation (IUrl& url, IAttributeList*, int32 index) override
    {
        // Only index 0 gives a location, so a caller asking index by index gets exactly one
        // location.
        if (index != 0)
            return false;
        url.assign (location);
        return true;
    }
    IPreset* openPreset (const IUrl& url) override
    {
        // The extension passed to the constructor decides the behaviour: a collection handler
        // makes a new NotingCollection for every open.
        if (type.getExtension () == String ("mgrcollection"))
        {
            lastCollection = makeAuto<NotingCollection> ();
            // The handler keeps lastCollection for the test to inspect and returns an extra
            // reference for the caller to adopt.
            return retained (static_cast<IPreset*> (lastCollection.get ())).detach ();
        }
        String name;
        url.getName (name, false);
        // The title is the file's name without its extension; for example "kept.mgrpreset" gives
        // "kept".
        return new TestPreset ("", {{"Document:Title", Variant (name)}});
    }

    // Left public so that a test can move the read location to another folder.
    Url location;
    FileType type;
    AutoPtr<NotingCollection> lastCollection;
};

constexpr UIDBytes kTestDialogClass = uidFromText ("{3b1f2a40-6c55-4e0a-9d1b-7e2f4a6c8d90}");

/// A progress dialog registered under the GUI module's name: what the manager was told.
struct DialogRecord
{
    std::vector<std::string> titles;
    int begins = 0;
    int ends = 0;
    int updates = 0;
    int made = 0;

    static DialogRecord& get ()
    {
        // A function-local static, so it lives across tests; SetUp replaces it with a
        // default-constructed record.
        static DialogRecord record;
        return record;
    }
};

class RecordedDialog : public QuietProgress
{
public:
    // Counts how many dialogs the plug-in manager created, so a test can tell that no new one was
    // made.
    RecordedDialog () { DialogRecord::get ().made++; }
    void setTitle (const String& title) override { DialogRecord::get ().titles.push_back (utf8Of (title)); }
    void beginProgress () override { DialogRecord::get ().begins++; }
    void endProgress () override { DialogRecord::get ().ends++; }
    void updateProgress (const ProgressState&) override { DialogRecord::get ().updates++; }

    static std::string utf8Of (const String& text)
    {
        char buffer[256] = {};
        text.toASCII (buffer, sizeof (buffer));
        return buffer;
    }
};

/// Remembers the argument of each "RescanPlugIns".
class PlugInRescanRecorder : public Object
{
public:
    // Detaches in the destructor so that no signal reaches an object that no longer exists.
    ~PlugInRescanRecorder () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override
    {
        if (message.getID () == Signals::kRescanPlugIns)
        {
            // Records null when the message carries no argument, so a rescan without progress is
            // still counted.
            arguments.push_back (message.getArgCount () > 0 ? message.getArg (0).getObject () : nullptr);
        }
    }
    std::vector<IUnknown*> arguments;
};

class PresetManagerTest : public PresetStoreFixture
{
protected:
    AutoPtr<PresetFileRegistry> registry;
    AutoPtr<PresetManager> manager;
    ManagerHandler* files = nullptr;
    ManagerHandler* collections = nullptr;

    void SetUp () override
    {
        PresetStoreFixture::SetUp ();
        registry = makeAuto<PresetFileRegistry> ();
        // The file handler reads from "loc". The collection handler's location "nowhere" is never
        // created on disk.
        files = new ManagerHandler (fileUrl ("loc", IUrl::kFolder), "mgrpreset");
        collections = new ManagerHandler (fileUrl ("nowhere", IUrl::kFolder), "mgrcollection");
        registry->addHandler (files, false);
        registry->addHandler (collections, false);
        manager = makeAuto<PresetManager> (*dataStore, *registry);
        // Reset last, after the manager is built, so each test starts with zeroed counts and no
        // titles.
        DialogRecord::get () = DialogRecord ();
    }

    void TearDown () override
    {
        // The manager is released before the registry it was built on is terminated.
        manager = nullptr;
        registry->terminate ();
        registry = nullptr;
        PresetStoreFixture::TearDown ();
    }

    void registerDialog ()
    {
        PlugInClassInfo info;
        info.classID = kTestDialogClass;
        info.name = kProgressDialogName;
        // Each instance made under the progress dialog name is a new RecordedDialog, handed out as
        // IProgressNotify.
        ASSERT_EQ (GetPlugInManager ()->registerClass (info, [] (UIDRef, void*) -> IUnknown* {
                       return static_cast<IProgressNotify*> (new RecordedDialog);
                   }, nullptr), kResultOk);
    }

    static void unregisterDialog () { GetPlugInManager ()->unregisterClass (kTestDialogClass); }

    int countRecords ()
    {
        int count = 0;
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        // A null entry from next is skipped rather than counted.
        while (iterator && !iterator->done ())
            count += iterator->next () ? 1 : 0;
        return count;
    }

    // A plain command in the "Presets" category with no flags, so it runs rather than only being
    // checked.
    static CommandMsg command (const char* name) { return CommandMsg {"Presets", name, nullptr, 0}; }

    static Url urlOf (const std::string& text)
    {
        Url url;
        url.setUrl (String (text.c_str ()), IUrl::kFile);
        return url;
    }
};

TEST_F (PresetManagerTest, ACollectionAnswersTheMemberItsUrlNames)
{
    struct Case
    {
        const char* name;
        const char* parameters;
        int32 index;
        const char* result;         ///< the member's name, "collection", or null
        const char* askedFor;       ///< what findPreset was asked for, or null when it was not asked
    };
    // Traced through the cases: "?preset=2" gives index 2 and the member "third". Index 9 is past
    // the end and gives null without calling findPreset. With no parameters the index is -1 and
    // the collection itself is returned. "x" gives -1 and a lookup that has no "name", which notes
    // "?". Numbers too large for 32 or 64 bits clamp to INT_MAX and give null. "name=Pad" is
    // passed to findPreset, which returns null.
    const Case cases[] = {
        {"third member", "?preset=2", 2, "third", nullptr},
        {"past the end", "?preset=9", 9, nullptr, nullptr},
        {"no parameters", "", -1, "collection", nullptr},
        {"not a number", "?preset=x", -1, nullptr, "?"},
        {"past 32 bits", "?preset=99999999999", INT_MAX, nullptr, nullptr},
        {"far past 64 bits", "?preset=999999999999999999999999", INT_MAX, nullptr, nullptr},
        {"other parameters", "?name=Pad", -1, nullptr, "Pad"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Url url = urlOf ("file:///tmp/bank.mgrcollection" + std::string (c.parameters));
        EXPECT_EQ (PresetManager::getPresetIndex (url), c.index);
        // Each open makes a new collection, so askedFor starts empty for every case.
        AutoPtr<IPreset> preset = adopt (manager->openPreset (*collections, url));
        ASSERT_TRUE (collections->lastCollection);
        if (!c.result)
            EXPECT_FALSE (preset);
        else if (std::string (c.result) == "collection")
            EXPECT_EQ (preset.get (), static_cast<IPreset*> (collections->lastCollection.get ()));
        else
        {
            ASSERT_TRUE (preset);
            EXPECT_EQ (PresetMetaAttributes (*preset->getMetaInfo ()).getTitle (), String (c.result));
        }
        EXPECT_EQ (collections->lastCollection->askedFor, String (c.askedFor ? c.askedFor : ""));
    }
}

TEST_F (PresetManagerTest, OnlyAFileOfAPresetFolderBecomesKnownToTheStore)
{
    const Url outside = makeFile ("out/stray.mgrpreset");
    const Url inside = makeFile ("loc/sub/kept.mgrpreset");
    // Only files below a read location count, not the location folder itself.
    EXPECT_FALSE (manager->isInPresetLocation (outside));
    EXPECT_TRUE (manager->isInPresetLocation (inside));
    EXPECT_FALSE (manager->isInPresetLocation (fileUrl ("loc", IUrl::kFolder))) << "the location itself holds no preset";

    AutoPtr<IPreset> stray = adopt (manager->openPreset (*files, outside));
    ASSERT_TRUE (stray);
    // A preset outside every read location still opens but leaves no record.
    EXPECT_EQ (countRecords (), 0);

    AutoPtr<IPreset> kept = adopt (manager->openPreset (*files, inside));
    ASSERT_TRUE (kept);
    ASSERT_EQ (countRecords (), 1);
    AutoPtr<PresetDescriptor> record = adopt (manager->getPresetStore ().find (inside));
    ASSERT_TRUE (record);
    // The record takes its title from the preset, which took it from the file name.
    EXPECT_EQ (record->getTitle (), String ("kept"));

    // Known now: opened again, the preset takes its meta information and name from the record.
    AutoPtr<IPreset> again = adopt (manager->openPreset (*files, inside));
    ASSERT_TRUE (again);
    EXPECT_EQ (again->getName (), String ("kept"));
    EXPECT_EQ (countRecords (), 1);
}

TEST_F (PresetManagerTest, APresetOpenedWhileTheStoreCannotBeReadAddsNoRecord)
{
    if (!isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    const Url inside = makeFile ("loc/sub/kept.mgrpreset");
    EXPECT_EQ (countRecords (), 0);         // the file with its schema
    // waitForLock must succeed first so that the database stays locked for the whole open below.
    SqliteLocker locker (root + "/work/presets.db", root + "/work/lock", "BEGIN EXCLUSIVE");
    ASSERT_TRUE (locker.waitForLock ());
    ::testing::internal::CaptureStderr ();
    AutoPtr<IPreset> opened = adopt (manager->openPreset (*files, inside));
    ::testing::internal::GetCapturedStderr ();
    EXPECT_TRUE (opened);
    // The open succeeds, but nothing is queued for the store while it cannot be read.
    EXPECT_EQ (dataStore->countQueued (), 0);
}

TEST_F (PresetManagerTest, ScanPresetsThroughTheCommandsRefreshesOnceUnderAProgressDialog)
{
    makeFile ("loc/a.mgrpreset");
    auto refreshed = makeAuto<MessageRecorder> ();
    SignalSink sink {CString (PresetManager::kChannel)};
    sink.setObserver (refreshed);
    sink.enable (true);

    // As the application's command table hands commands down the tree: a parent asks its children.
    auto parent = makeAuto<Component> (String ("parent"));
    // The parent receives its own reference, and the manager AutoPtr keeps another.
    ASSERT_TRUE (parent->addComponent (retained (manager.get ()).detach ()));
    registerDialog ();
    // kCheckOnly only asks whether the command is handled: it runs no scan, sends no refresh and
    // makes no dialog.
    const CommandMsg check {"Presets", "Scan Presets", nullptr, CommandMsg::kCheckOnly};
    EXPECT_TRUE (parent->interpretCommand (check));
    EXPECT_EQ (refreshed->count ("PresetsRefreshed"), 0) << "only asked";
    EXPECT_EQ (DialogRecord::get ().made, 0);

    EXPECT_TRUE (parent->interpretCommand (command ("Scan Presets")));
    EXPECT_EQ (refreshed->count ("PresetsRefreshed"), 1);
    EXPECT_EQ (countRecords (), 1);
    EXPECT_EQ (DialogRecord::get ().titles, (std::vector<std::string> {"Scanning Presets..."}));
    EXPECT_EQ (DialogRecord::get ().begins, 1);
    EXPECT_EQ (DialogRecord::get ().ends, 1);
    EXPECT_GT (DialogRecord::get ().updates, 0) << "the walk shows its steps";
    // An unknown command name in the same category is not handled.
    EXPECT_FALSE (parent->interpretCommand (command ("Scan Nothing")));

    // Without a dialog class the scan still runs.
    unregisterDialog ();
    makeFile ("loc/b.mgrpreset");
    EXPECT_TRUE (parent->interpretCommand (command ("Scan Presets")));
    EXPECT_EQ (refreshed->count ("PresetsRefreshed"), 2);
    EXPECT_EQ (countRecords (), 2);
    // Still 1: once the class is unregistered, the second scan creates no dialog.
    EXPECT_EQ (DialogRecord::get ().made, 1);
    parent->terminate ();
}

TEST_F (PresetManagerTest, ScanPlugInsSignalsTheRescanWithItsProgress)
{
    auto rescans = makeAuto<PlugInRescanRecorder> ();
    SignalSink sink (Signals::kPlugIns);
    sink.setObserver (rescans);
    sink.enable (true);

    registerDialog ();
    // The dialog is passed with the rescan message as its first argument.
    EXPECT_TRUE (manager->interpretCommand (command ("Scan Plug-Ins")));
    ASSERT_EQ (rescans->arguments.size (), 1u);
    EXPECT_NE (rescans->arguments[0], nullptr) << "the progress travels with the message";
    EXPECT_EQ (DialogRecord::get ().titles, (std::vector<std::string> {"Scanning Plug-Ins..."}));
    EXPECT_EQ (DialogRecord::get ().begins, 1);
    EXPECT_EQ (DialogRecord::get ().ends, 1);

    unregisterDialog ();
    EXPECT_TRUE (manager->interpretCommand (command ("Scan Plug-Ins")));
    ASSERT_EQ (rescans->arguments.size (), 2u);
    // Without a dialog class, the message is still sent, with a null argument.
    EXPECT_EQ (rescans->arguments[1], nullptr);
}

TEST_F (PresetManagerTest, LocationsChangedScansOnlyTheFoldersThatCameOrWent)
{
    makeFile ("loc/a.mgrpreset");
    manager->scanPresets (false);
    ASSERT_EQ (countRecords (), 1);

    // A file added to a known folder waits for a full scan; a folder that came is scanned at once.
    makeFile ("loc/b.mgrpreset");
    makeFile ("more/c.mgrpreset");
    // Moving the file handler to "more" makes "more" a new location, while the added handler keeps
    // "loc" known, so "loc" counts as unchanged.
    files->location = fileUrl ("more", IUrl::kFolder);
    auto added = new ManagerHandler (fileUrl ("loc", IUrl::kFolder), "mgrpreset");
    registry->addHandler (added, false);
    // Only the changed location "more" is scanned, which adds c.mgrpreset; b.mgrpreset in "loc"
    // stays unknown.
    manager->rescanChangedLocations ();
    EXPECT_EQ (countRecords (), 2) << "a.mgrpreset and c.mgrpreset";
    EXPECT_FALSE (AutoPtr<PresetDescriptor> (adopt (manager->getPresetStore ().find (fileUrl ("loc/b.mgrpreset")))));
    manager->scanPresets (false);
    // A full scan walks "loc" again and records b.mgrpreset, for three records.
    EXPECT_EQ (countRecords (), 3);
}

} // namespace
} // namespace Tyx::Testing
