#pragma once

// An object store that records what the data store asks of it, registered with the plug-in manager in place of
// the system module's for the length of a test. Inline, so any test file of the presets may use it.

#include "core/objects/Object.h"
#include "presets/datastore/DataItem.h"
#include "support/FileTestFolder.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/core/persistence/IObjectStore.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace Tyx::Testing {

/// What the recording stores of a test did, and what they answer.
struct StoreRecorder
{
    std::vector<std::string> events;
    int creations = 0;
    int failingCreations = 0;                   ///< creations still to refuse
    int failingQueries = 0;                     ///< queries still to answer null (a file locked by another program)
    int failingWrites = 0;                      ///< inserts still to refuse
    std::vector<AutoPtr<IUnknown>> answer;      ///< what a query yields
    std::vector<Variant> values;                ///< what collectValues appends
    tresult rollbackAnswer = kResultOk;         ///< what rollbackTransaction answers
    tresult commitAnswer = kResultOk;           ///< what commit answers (kResultFailed: a full disk)
    int64 lastID = 0;

    static StoreRecorder& get ()
    {
        static StoreRecorder recorder;
        return recorder;
    }

    int count (const std::string& prefix) const
    {
        int n = 0;
        for (const auto& event : events)
            n += event.rfind (prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline std::string titleOf (IUnknown* object)
{
    auto* item = unknownCast<DataItem> (object);
    char text[128] = {};
    if (item)
        item->getTitle ().toASCII (text, sizeof (text));
    return text;
}

class RecordingIterator : public Unknown, public IUnknownIterator
{
public:
    explicit RecordingIterator (std::vector<AutoPtr<IUnknown>> objects) : objects (std::move (objects)) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IUnknownIterator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool done () override { return position >= objects.size (); }
    IUnknown* nextUnknown () override { return position < objects.size () ? objects[position++].get () : nullptr; }

private:
    std::vector<AutoPtr<IUnknown>> objects;
    size_t position = 0;
};

class RecordingObjectStore : public Unknown, public Persistence::IObjectStore
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<Persistence::IObjectStore> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult registerClass (ITypeInfo& type, int32 mode) override
    {
        record ("registerClass " + std::string (type.getClassName ()) + " " + std::to_string (mode));
        return kResultOk;
    }
    tresult addIndex (ITypeInfo& type, const char* member, int32 flags) override
    {
        record ("addIndex " + std::string (type.getClassName ()) + " " + member + " " + std::to_string (flags));
        return kResultOk;
    }
    tresult open (const IUrl&) override { return record ("open"), kResultOk; }
    tresult beginTransaction () override { return record ("begin"), kResultOk; }
    tresult commit () override { return record ("commit"), StoreRecorder::get ().commitAnswer; }
    tresult insert (Persistence::IPersistentObject& object) override
    {
        StoreRecorder& recorder = StoreRecorder::get ();
        if (recorder.failingWrites > 0)
        {
            recorder.failingWrites--;
            record ("refused insert " + titleOf (&object));
            return kResultFailed;
        }
        object.setStoreReference (nullptr, ++recorder.lastID);
        record ("insert " + titleOf (&object) + " #" + std::to_string (object.getStoreID ()));
        return kResultOk;
    }
    tresult update (Persistence::IPersistentObject& object) override
    {
        record ("update " + titleOf (&object) + " #" + std::to_string (object.getStoreID ()));
        return kResultOk;
    }
    tresult remove (Persistence::IPersistentObject& object) override
    {
        record ("remove " + titleOf (&object) + " #" + std::to_string (object.getStoreID ()));
        return kResultOk;
    }
    IUnknownIterator* query (ITypeInfo& type, Persistence::IExpression*) override
    {
        record ("query " + std::string (type.getClassName ()));
        if (StoreRecorder::get ().failingQueries > 0)
        {
            StoreRecorder::get ().failingQueries--;
            return nullptr;
        }
        return new RecordingIterator (StoreRecorder::get ().answer);
    }
    tresult collectValues (IMutableArray& values, ITypeInfo& type, const char* member,
                           Persistence::IExpression*) override
    {
        record ("collect " + std::string (type.getClassName ()) + " " + member);
        for (const Variant& value : StoreRecorder::get ().values)
            values.append (value);
        return kResultOk;
    }
    tresult rollbackTransaction () override { return record ("rollback"), StoreRecorder::get ().rollbackAnswer; }

private:
    static void record (const std::string& event) { StoreRecorder::get ().events.push_back (event); }
};

inline IUnknown* createRecordingStore (UIDRef, void*)
{
    StoreRecorder& recorder = StoreRecorder::get ();
    recorder.creations++;
    if (recorder.failingCreations > 0)
    {
        recorder.failingCreations--;
        return nullptr;
    }
    return static_cast<Persistence::IObjectStore*> (new RecordingObjectStore);
}

/// Calls the system module's own TyxModuleMain (the text library exports one of the same name).
inline int callSystemModuleMain (int reason)
{
    void* library = dlopen ("libtyxsystem.so", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    auto entry = reinterpret_cast<int (*) (void*, int)> (dlsym (library, "TyxModuleMain"));
    const int result = entry ? entry (library, reason) : 0;
    dlclose (library);
    return result;
}

/// A temporary home with the recording store in place of the real one; the real one is back afterwards.
class RecordingStoreTest : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        StoreRecorder::get () = StoreRecorder ();
        IPlugInManager* manager = GetPlugInManager ();
        manager->unregisterClass (Persistence::kObjectStoreClassID);
        PlugInClassInfo info;
        info.classID = Persistence::kObjectStoreClassID;
        info.name = "Test:RecordingObjectStore";
        ASSERT_EQ (manager->registerClass (info, &createRecordingStore, nullptr), kResultOk);
    }

    void TearDown () override
    {
        GetPlugInManager ()->unregisterClass (Persistence::kObjectStoreClassID);
        // The module's start offers its classes again; those still registered stay as they are.
        EXPECT_EQ (callSystemModuleMain (1), 1);
        StoreRecorder::get () = StoreRecorder ();
        FileTestFolder::TearDown ();
    }

    static StoreRecorder& recorder () { return StoreRecorder::get (); }
};

} // namespace Tyx::Testing
