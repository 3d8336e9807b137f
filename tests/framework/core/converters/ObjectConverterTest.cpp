/*
 * Tests the object converter. convert and canConvert first check whether the object itself answers
 * the wanted IID or has that class ID, and only then ask the registered convert filters in order
 * until one converts. The logging filters share one vector, so each test can check which filters
 * were asked, in what order, and when a filter was destroyed, including when a filter unregisters
 * another mid-query. Further tests cover registration references, export filters that collect file
 * promises, importFromMemory, which reads clipboard archives itself and hands other bytes to
 * import filters, and the singleton's end with the kernel.
 */
#include "core/containers/UnknownList.h"
#include "core/converters/FilePromise.h"
#include "core/converters/ObjectConverter.h"
#include "core/kernel/Kernel.h"
#include "core/attributes/Attributes.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Tyx;

namespace {

/// An interface that only some test objects answer.
class IGreeting : public IUnknown
{
public:
    virtual int32 greet () = 0;
    // Objects that do not answer this IID force the converter to fall through to its filters.
    static constexpr UIDBytes iid = uidFromText ("{5a2e0c1b-7d3f-4e8a-9b61-2c4d6e8f0a13}");
};

/// A framework class with a class ID of its own.
class Identified : public Object
{
    TYX_DECLARE_CLASS (Identified, Object)
};

TYX_DEFINE_CLASS_HIDDEN (Identified, Object);
constexpr UIDBytes kIdentifiedID = uidFromText ("{0b7c9a52-31e4-4f6d-8a20-6c1d5e9f7b34}");
// The comma expression runs defineClassID during static initialisation and yields true, which a
// test asserts before relying on kIdentifiedID.
const bool identifiedDefined = (Identified::metaClass.defineClassID (kIdentifiedID), true);

class Greeter : public Object, public IGreeting
{
public:
    // Answers IGreeting from this object and everything else through Object.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IGreeting> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    // Object and IGreeting both declare retain and release; both go to Object's single count.
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }
    int32 greet () override { return 1; }
};

/// Records the calls it receives in a shared log; converts to a new Greeter when told to.
class LoggingConvertFilter : public ConvertFilter
{
public:
    LoggingConvertFilter (std::vector<std::string>& log, std::string name, bool can, bool converts)
        : log (log), name (std::move (name)), can (can), converts (converts) {}
    // The "gone" entry shows when the converter dropped its last reference.
    ~LoggingConvertFilter () override { log.push_back (name + " gone"); }

    bool canConvert (IUnknown*, UIDRef) override
    {
        log.push_back (name + " can");
        if (unregisterFrom)
            unregisterFrom->unregisterConvertFilter (std::exchange (unregistered, nullptr));
        return can;
    }
    IUnknown* convert (IUnknown*, UIDRef) override
    {
        log.push_back (name + " convert");
        // The new Greeter's first reference goes to the caller.
        return converts ? static_cast<IGreeting*> (new Greeter) : nullptr;
    }

    // Shared with the fixture, which must outlive every filter.
    std::vector<std::string>& log;
    std::string name;
    bool can;
    bool converts;
    ObjectConverter* unregisterFrom = nullptr;
    IConvertFilter* unregistered = nullptr;     ///< by the next canConvert (once)
};

class ObjectConverterTest : public ::testing::Test
{
protected:
    void SetUp () override { converter = makeAuto<ObjectConverter> (); }

    LoggingConvertFilter* addFilter (const char* name, bool can, bool converts)
    {
        AutoPtr<LoggingConvertFilter> filter (new LoggingConvertFilter (log, name, can, converts));
        converter->registerConvertFilter (filter);
        // The local AutoPtr's reference ends at return, so the returned pointer stays valid only
        // while the filter is registered.
        return filter.get ();       // the converter holds it now
    }

    std::vector<std::string> log;
    AutoPtr<ObjectConverter> converter;
};

TEST_F (ObjectConverterTest, ConvertAnswersTheObjectsOwnInterfaceOrItselfBeforeAskingFilters)
{
    addFilter ("f", true, true);
    AutoPtr<Greeter> greeter (new Greeter);
    // Greeter answers IGreeting itself, so the converter returns that interface, and the filter is
    // never asked even though it could convert.
    AutoPtr<IUnknown> greeting (converter->convert (greeter->asUnknown (), IGreeting::iid));
    EXPECT_EQ (greeting.get (), static_cast<IGreeting*> (greeter.get ()));
    EXPECT_TRUE (converter->canConvert (greeter->asUnknown (), IGreeting::iid));

    AutoPtr<Identified> identified (new Identified);
    ASSERT_TRUE (identifiedDefined);
    const uint32 before = identified->getRetainCount ();
    // The object's class ID matches, so the object itself comes back with one added reference.
    AutoPtr<IUnknown> itself (converter->convert (identified->asUnknown (), kIdentifiedID));
    EXPECT_EQ (itself.get (), identified->asUnknown ());
    EXPECT_EQ (identified->getRetainCount (), before + 1);
    EXPECT_TRUE (converter->canConvert (identified->asUnknown (), kIdentifiedID));
    // No filter was asked in either case.
    EXPECT_TRUE (log.empty ());
}

TEST_F (ObjectConverterTest, FiltersAreAskedInOrderUntilOneConverts)
{
    // cannot refuses in canConvert and empty agrees but returns null, so the search goes on to
    // works; late is never reached.
    addFilter ("cannot", false, true);
    addFilter ("empty", true, false);
    addFilter ("works", true, true);
    addFilter ("late", true, true);
    AutoPtr<Identified> object (new Identified);

    AutoPtr<IUnknown> result (converter->convert (object->asUnknown (), IGreeting::iid));
    UnknownPtr<IGreeting> greeting (result.get ());
    ASSERT_TRUE (greeting);
    EXPECT_EQ (log, (std::vector<std::string> {"cannot can", "empty can", "empty convert", "works can", "works convert"}));

    log.clear ();
    // canConvert stops at the first filter that answers true and never calls convert.
    EXPECT_TRUE (converter->canConvert (object->asUnknown (), IGreeting::iid));
    EXPECT_EQ (log, (std::vector<std::string> {"cannot can", "empty can"}));
}

TEST_F (ObjectConverterTest, NullObjectOrTypeConvertsToNothingEvenWhenAFilterCould)
{
    addFilter ("f", true, true);
    AutoPtr<Object> object (new Object);    // no class ID: the null UID
    // A null target UID yields null at once, although the registered filter would convert
    // anything.
    EXPECT_EQ (converter->convert (object->asUnknown (), UID ()), nullptr);
    EXPECT_FALSE (converter->canConvert (object->asUnknown (), UID ()));
    EXPECT_EQ (converter->convert (nullptr, IGreeting::iid), nullptr);
    EXPECT_FALSE (converter->canConvert (nullptr, IGreeting::iid));
    EXPECT_TRUE (log.empty ());
}

TEST_F (ObjectConverterTest, RegistrationRetainsAndUnregisteringReleasesOnlyWhatWasThere)
{
    AutoPtr<LoggingConvertFilter> filter (new LoggingConvertFilter (log, "f", false, false));
    converter->registerConvertFilter (filter);
    // null and the converter itself are ignored, so only the one registration of filter adds to
    // its count.
    converter->registerConvertFilter (nullptr);
    converter->registerConvertFilter (converter.get ());    // its own part would ask itself without end
    // 2 = the test's AutoPtr and the converter's single reference.
    EXPECT_EQ (filter->getRetainCount (), 2u);

    AutoPtr<ImportFilter> stranger (new ImportFilter);
    // A filter that was never registered is not found and is not released.
    EXPECT_FALSE (converter->unregisterImportFilter (stranger));
    EXPECT_FALSE (converter->unregisterConvertFilter (nullptr));
    EXPECT_EQ (stranger->getRetainCount (), 1u);

    EXPECT_TRUE (converter->unregisterConvertFilter (filter));
    EXPECT_EQ (filter->getRetainCount (), 1u);
    // The second unregistration finds nothing and must not release again.
    EXPECT_FALSE (converter->unregisterConvertFilter (filter));
    EXPECT_EQ (filter->getRetainCount (), 1u);
}

struct UnregisterCase
{
    const char* name;
    // Index into the case's four filters a, b, c and d.
    int unregistered;                   ///< which filter the second one unregisters
    std::vector<std::string> expected;
};

TEST_F (ObjectConverterTest, FilterMayUnregisterAnyFilterWhileAsked)
{
    // The converter's reference goes with the unregistration: a filter that is asked after that, or a
    // freed one that is touched, shows under the address sanitizer.
    const UnregisterCase cases[] = {
        {"itself", 1, {"b can", "b gone", "c can", "c convert"}},
        {"the one after it", 2, {"b can", "c gone", "d can", "d convert"}},
        {"the one before it", 0, {"b can", "a gone", "c can", "c convert"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh converter for each case; the assignment drops the previous one.
        converter = makeAuto<ObjectConverter> ();
        LoggingConvertFilter* filters[] = {addFilter ("a", false, false), addFilter ("b", false, false),
                                           addFilter ("c", true, true), addFilter ("d", true, true)};
        // b is the filter that unregisters, while its own canConvert runs.
        filters[1]->unregisterFrom = converter.get ();
        // In "the one after it", b removes c, so "c gone" follows "b can" and d converts in c's
        // place.
        filters[1]->unregistered = filters[c.unregistered];
        auto object = makeAuto<Identified> ();
        log.clear ();
        AutoPtr<IUnknown> result (converter->convert (object->asUnknown (), IGreeting::iid));
        EXPECT_TRUE (result);
        // "a can" only where a was asked before the change, which the second filter made.
        log.erase (std::remove (log.begin (), log.end (), "a can"), log.end ());
        EXPECT_EQ (log, c.expected);
        // Releases the remaining filters; their gone entries are cleared with the log.
        converter.release ();
        log.clear ();
    }
}

TEST_F (ObjectConverterTest, DestructionReleasesEveryFilter)
{
    addFilter ("a", false, false);
    addFilter ("b", false, false);
    converter.release ();
    // Filters are released in the order they were registered.
    EXPECT_EQ (log, (std::vector<std::string> {"a gone", "b gone"}));
}

TEST_F (ObjectConverterTest, AnswersEachFilterInterfaceWithItsPart)
{
    struct Case { UIDBytes iid; const char* name; };
    const Case cases[] = {{IObjectConverter::iid, "IObjectConverter"},
                          {IConvertFilter::iid, "IConvertFilter"},
                          {IImportFilter::iid, "IImportFilter"},
                          {IExportFilter::iid, "IExportFilter"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        void* part = nullptr;
        // Each answer is the same converter object and adds one reference, which the loop releases
        // after the check.
        EXPECT_EQ (converter->queryInterface (c.iid, &part), kResultOk);
        ASSERT_NE (part, nullptr);
        EXPECT_EQ (Object::unknownCast (static_cast<IUnknown*> (part)), converter.get ());
        static_cast<IUnknown*> (part)->release ();
    }
    // Every query's reference was given back.
    EXPECT_EQ (converter->getRetainCount (), 1u);
    EXPECT_STREQ (converter->getFormat (), "");
}

//------------------------------------------------------------------------------------------------------------------
// file promises and export filters
//------------------------------------------------------------------------------------------------------------------

class CountingPromise : public FilePromise
{
};

class PromisingExportFilter : public ExportFilter
{
public:
    // promises: how many new file promises each call adds.
    explicit PromisingExportFilter (int32 promises) : promises (promises) {}

    bool collectFilePromises (IUnknownList& list, IUnknown*, IUnknown*) override
    {
        asked++;
        for (int32 i = 0; i < promises; i++)
            list.add (static_cast<IFilePromise*> (new CountingPromise), false);
        // true only when this call added something.
        return promises > 0;
    }

    int32 promises;
    int32 asked = 0;
};

TEST_F (ObjectConverterTest, EveryExportFilterIsAskedAndAddsItsPromises)
{
    AutoPtr<PromisingExportFilter> none (new PromisingExportFilter (0));
    AutoPtr<PromisingExportFilter> two (new PromisingExportFilter (2));
    AutoPtr<PromisingExportFilter> one (new PromisingExportFilter (1));
    AutoPtr<Object> object (new Object);
    AutoPtr<UnknownList> promises (new UnknownList);

    converter->registerExportFilter (none);
    // none adds nothing and answers false, so the converter does too.
    EXPECT_FALSE (converter->collectFilePromises (*promises, object->asUnknown (), nullptr));
    converter->registerExportFilter (two);
    converter->registerExportFilter (one);
    EXPECT_TRUE (converter->collectFilePromises (*promises, object->asUnknown (), nullptr));
    // 2 from two and 1 from one: every filter is asked, even after one has answered true.
    EXPECT_EQ (promises->count (), 3);
    EXPECT_EQ (one->asked, 1);
    EXPECT_EQ (converter->getExportFilters ().count (), 3);
    // The export filter list keeps registration order.
    EXPECT_EQ (converter->getExportFilters ().getFirst (), static_cast<IExportFilter*> (none.get ()));

    // An object that is itself a promise is taken as it is; no filter is asked.
    AutoPtr<CountingPromise> promise (new CountingPromise);
    promises->removeAll ();
    EXPECT_TRUE (converter->collectFilePromises (*promises, promise->asUnknown (), nullptr));
    EXPECT_EQ (promises->count (), 1);
    EXPECT_EQ (one->asked, 1);
    // The test's reference and the list's.
    EXPECT_EQ (promise->getRetainCount (), 2u);
}

//------------------------------------------------------------------------------------------------------------------
// import
//------------------------------------------------------------------------------------------------------------------

/// Imports a text as a boxed object, or as a plain interface that is no framework object.
class TextImportFilter : public ImportFilter
{
public:
    bool canImport (IStream* stream, const char* format, UIDRef) override
    {
        char first = 0;
        formats.push_back (format ? format : "(null)");
        // Reading one byte advances the stream; the converter must rewind before import, which the
        // check on seen proves.
        return stream && stream->read (&first, 1) == 1 && first == 'h';
    }
    IUnknown* import (IStream* stream, const char*, UIDRef) override
    {
        char bytes[64] = {};
        // Reads at most 63 bytes; a negative result counts as nothing read.
        int32 got = stream->read (bytes, sizeof (bytes) - 1);
        seen = std::string (bytes, got > 0 ? static_cast<size_t> (got) : 0);
        if (plainResult)
            return static_cast<IMemoryStream*> (new Tyx::MemoryStream);     // a reference-counted object but no framework object
        return (new Attributes)->asUnknown ();
    }

    std::vector<std::string> formats;
    std::string seen;
    bool plainResult = false;
};

TEST_F (ObjectConverterTest, ClipboardArchiveBecomesAttributesWithoutAskingImportFilters)
{
    AutoPtr<TextImportFilter> filter (new TextImportFilter);
    converter->registerImportFilter (filter);

    AutoPtr<Attributes> original (new Attributes);
    original->setAttribute ("name", Variant (String ("Main"), true), 0);
    original->setAttribute ("gain", Variant (0.5), 0);
    AutoPtr<Tyx::MemoryStream> document (new Tyx::MemoryStream);
    XmlArchive archive (document.get ());
    // Saved under the clipboard root name, which importFromMemory recognises.
    ASSERT_TRUE (archive.saveAttributes (ObjectConverter::kClipboardRootName, *original));

    // The archive is read without any import filter.
    AutoPtr<Object> result (converter->importFromMemory (document->getBuffer (), static_cast<int32> (document->getSize ()), false));
    ASSERT_TRUE (result && result->isClass (Attributes::metaClass));
    Attributes& list = static_cast<Attributes&> (*result);
    Variant gain;
    EXPECT_TRUE (list.getAttribute (gain, "gain") && gain.getFloat () == 0.5);
    EXPECT_TRUE (list.contains ("name"));
    // No format was recorded, so the filter was never asked.
    EXPECT_TRUE (filter->formats.empty ());
}

TEST_F (ObjectConverterTest, OtherBytesGoToTheImportFiltersFromTheStart)
{
    AutoPtr<TextImportFilter> filter (new TextImportFilter);
    converter->registerImportFilter (filter);

    const std::string text = "hello";
    // true makes the converter pass "UNICODE" as the format; false, below, passes "TEXT".
    AutoPtr<Object> result (converter->importFromMemory (text.data (), static_cast<int32> (text.size ()), true));
    ASSERT_TRUE (result);
    EXPECT_EQ (filter->seen, "hello");      // the filter's own test and the archive's attempt read nothing away
    EXPECT_EQ (filter->formats, (std::vector<std::string> {"UNICODE"}));

    filter->formats.clear ();
    const std::string other = "other";
    // other starts with 'o', so the filter refuses and nothing is imported.
    EXPECT_EQ (converter->importFromMemory (other.data (), static_cast<int32> (other.size ()), false), nullptr);
    EXPECT_EQ (filter->formats, (std::vector<std::string> {"TEXT"}));

    // A result that is no framework object is released, not handed out.
    filter->plainResult = true;
    // The filter accepts and imports, but its plain interface result is dropped and null is
    // returned.
    EXPECT_EQ (converter->importFromMemory (text.data (), static_cast<int32> (text.size ()), false), nullptr);

    // Null data, a negative size and an empty buffer all give null.
    EXPECT_EQ (converter->importFromMemory (nullptr, 5, false), nullptr);
    EXPECT_EQ (converter->importFromMemory (text.data (), -1, false), nullptr);
    EXPECT_EQ (converter->importFromMemory (nullptr, 0, false), nullptr);
}

//------------------------------------------------------------------------------------------------------------------
// the singleton
//------------------------------------------------------------------------------------------------------------------

TEST (ObjectConverterSingleton, LivesUntilTheKernelEndsAndTakesItsFiltersWithIt)
{
    // threadsafe makes the death test run this test in a new process, so the kernel ending there
    // leaves this process untouched.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Each exit code marks where the child failed: 2 for a missing or changing instance, 3 for a
    // filter destroyed too early, 4 for a filter that outlived the kernel or an instance left
    // behind.
    EXPECT_EXIT (
        {
            std::vector<std::string> log;
            ObjectConverter* converter = ObjectConverter::instance ();
            if (!converter || ObjectConverter::instance () != converter)
                std::exit (2);
            AutoPtr<LoggingConvertFilter> filter (new LoggingConvertFilter (log, "f", false, false));
            converter->registerConvertFilter (filter);
            filter.release ();
            if (!log.empty ())
                std::exit (3);
            Kernel::instance ().terminate ();
            if (log != std::vector<std::string> {"f gone"} || ObjectConverter::peekInstance () != nullptr)
                std::exit (4);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
