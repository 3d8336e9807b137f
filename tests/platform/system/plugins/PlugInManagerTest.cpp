/*
 * Exercises the process-wide plug-in manager through a small greeter interface: factories build a
 * Greeter that answers fixed text, and tests create instances by class ID, by name or as stubs,
 * then check the result codes and the text the object answers. Because the manager is shared by
 * every test in the process, the fixture registers three classes in SetUp and withdraws them, plus
 * the interface's default class, in TearDown. Each successful creation goes through greetingOf,
 * which also checks that the caller ends up holding the only reference. The shutdown test runs the
 * module entry again so that later tests still find the module's own classes.
 */
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;

namespace {

// The interface every test object is created as; its iid is both the interface asked for and, in
// one test, the class ID of the interface's default class.
class IGreeter : public IUnknown
{
public:
    virtual const char* greet () = 0;

    static constexpr UIDBytes iid = uidFromText ("{7a0c3e51-1b2d-4c6f-9e84-25d0a9f3b6c1}");
};

// An interface Greeter never answers, used to provoke kNoInterface from creation and a missing
// stub class from createStub.
class INotImplemented : public IUnknown
{
public:
    static constexpr UIDBytes iid = uidFromText ("{00f1e2d3-c4b5-4a69-8877-665544332211}");
};

class Greeter : public Unknown, public IGreeter
{
public:
    explicit Greeter (const char* text) : text (text) {}

    // Answers IGreeter itself and hands every other iid to Unknown, so asking for INotImplemented
    // fails there.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IGreeter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both IUnknown bases are routed to Unknown's count, so any interface pointer changes the same
    // reference count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    const char* greet () override { return text; }

    // The user data given at registration is the text to answer, so one factory serves both the
    // hello and the bye classes. The cast to IGreeter* picks one of the two IUnknown bases so the
    // conversion to IUnknown* is unambiguous.
    static IUnknown* create (UIDRef, void* userData)
    {
        return static_cast<IGreeter*> (new Greeter (static_cast<const char*> (userData)));
    }
    // A factory that makes nothing; creation through it is expected to report kClassNotRegistered.
    static IUnknown* createNothing (UIDRef, void*) { return nullptr; }

private:
    // Not owned; it points at the string literals passed as user data, which outlive every
    // Greeter.
    const char* text;
};

constexpr UIDBytes kHelloClass = uidFromText ("{4c1d7e02-8b3a-4f95-a6e0-d2c51f7b9a38}");
constexpr UIDBytes kByeClass = uidFromText ("{91b6a4d3-27e0-4c58-b1f9-0e3a6d85c247}");
constexpr UIDBytes kBrokenClass = uidFromText ("{e3f05a19-6c72-4d8b-95a1-b74c2e0d6f83}");
// Never registered by the fixture, so it serves both as an absent class and as a spare ID for
// classes a test registers and removes itself.
constexpr UIDBytes kUnknownClass = uidFromText ("{0d9c8b7a-6f5e-4d3c-8b2a-19f8e7d6c5b4}");

/// Registers the test classes with the process-wide manager and withdraws them afterwards.
class PlugInManagerTest : public ::testing::Test
{
protected:
    // Registrations made here stay in the shared manager until removed, which is why TearDown must
    // undo SetUp.
    IPlugInManager& manager = *GetPlugInManager ();

    void SetUp () override
    {
        // hello fills every optional field; bye and broken leave the texts null and flags 0, which
        // the listing test reads back. Only hello and bye share the category TestGreeting.
        PlugInClassInfo hello {kHelloClass, "Test:Hello", "TestGreeting", "Polite", "Says hello", 1};
        PlugInClassInfo bye {kByeClass, "Test:Bye", "TestGreeting", nullptr, nullptr, 0};
        PlugInClassInfo broken {kBrokenClass, "Test:Broken", "TestBroken", nullptr, nullptr, 0};
        // The const_cast only fits the void* user data parameter; greet just reads the text.
        ASSERT_EQ (manager.registerClass (hello, Greeter::create, const_cast<char*> ("hello")), kResultOk);
        ASSERT_EQ (manager.registerClass (bye, Greeter::create, const_cast<char*> ("bye")), kResultOk);
        ASSERT_EQ (manager.registerClass (broken, Greeter::createNothing, nullptr), kResultOk);
    }

    // Results are ignored because some tests have already removed a class. IGreeter::iid is
    // withdrawn for the default-class test; in the other tests that call just finds nothing.
    void TearDown () override
    {
        manager.unregisterClass (kHelloClass);
        manager.unregisterClass (kByeClass);
        manager.unregisterClass (kBrokenClass);
        manager.unregisterClass (IGreeter::iid);
    }

    /// Runs a creation and answers what the created greeter says; the caller's reference must be the only one.
    template <class Create>
    std::string greetingOf (Create create)
    {
        // Answers "(none)" when creation fails or gives null, so a failed creation shows up as a
        // wrong greeting.
        void* object = nullptr;
        tresult result = create (&object);
        if (result != kResultOk || !object)
            return "(none)";
        // Valid only because every caller asks for IGreeter::iid, so the pointer written back is
        // an IGreeter*.
        auto* greeter = static_cast<IGreeter*> (object);
        std::string text = greeter->greet ();
        // A release count of 0 shows that the manager and the factory kept no reference of their
        // own.
        EXPECT_EQ (greeter->release (), 0u) << "the caller holds the only reference";
        return text;
    }
};

TEST_F (PlugInManagerTest, CreatesByClassID)
{
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (kHelloClass, IGreeter::iid, o); }), "hello");
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (kByeClass, IGreeter::iid, o); }), "bye");
}

TEST_F (PlugInManagerTest, CreationFailuresAnswerNull)
{
    // Each case names the failure, so a failed expectation says which path broke.
    struct Case { const char* what; UIDBytes classID; UIDBytes iid; tresult expected; };
    const Case cases[] = {
        {"unknown class", kUnknownClass, IGreeter::iid, kClassNotRegistered},
        {"factory made nothing", kBrokenClass, IGreeter::iid, kClassNotRegistered},
        {"missing interface", kHelloClass, INotImplemented::iid, kNoInterface},
        {"null class, no default", UIDBytes {}, IGreeter::iid, kClassNotRegistered},
    };
    for (const auto& c : cases)
    {
        // Preset to a non-null value so the check below proves that each failure writes null
        // instead of leaving the output untouched.
        void* object = reinterpret_cast<void*> (1);
        EXPECT_EQ (manager.createInstance (c.classID, c.iid, &object), c.expected) << c.what;
        EXPECT_EQ (object, nullptr) << c.what;
    }
}

TEST_F (PlugInManagerTest, NullClassIDStandsForTheInterfacesDefaultClass)
{
    // The class ID equals the interface ID, which is what a null class ID is expected to find;
    // TearDown withdraws it.
    PlugInClassInfo standard {IGreeter::iid, "Test:DefaultGreeter", "TestGreeting", nullptr, nullptr, 0};
    ASSERT_EQ (manager.registerClass (standard, Greeter::create, const_cast<char*> ("default")), kResultOk);
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (UIDBytes {}, IGreeter::iid, o); }), "default");
}

TEST_F (PlugInManagerTest, CreatesByName)
{
    void* object = nullptr;
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstanceByName ("Test:Bye", IGreeter::iid, o); }), "bye");
    // Name lookup is case-sensitive, and a null name fails with a result code; object must still
    // be null after both failures.
    EXPECT_EQ (manager.createInstanceByName ("test:bye", IGreeter::iid, &object), kClassNotRegistered);
    EXPECT_EQ (manager.createInstanceByName (nullptr, IGreeter::iid, &object), kClassNotRegistered);
    EXPECT_EQ (object, nullptr);
}

TEST_F (PlugInManagerTest, ListsAClassCategoryInRegistrationOrder)
{
    // The caller owns the returned list and AutoPtr releases it. Two entries are expected because
    // broken is in another category.
    AutoPtr<IPlugInClassList> list (manager.getClassesOfCategory ("TestGreeting"));
    ASSERT_NE (list.get (), nullptr);
    ASSERT_EQ (list->countClasses (), 2);
    PlugInClassInfo info;
    ASSERT_TRUE (list->getClassInfo (0, info));
    EXPECT_EQ (info.classID, kHelloClass);
    EXPECT_STREQ (info.name, "Test:Hello");
    EXPECT_STREQ (info.subCategory, "Polite");
    EXPECT_STREQ (info.description, "Says hello");
    EXPECT_EQ (info.flags, 1);
    ASSERT_TRUE (list->getClassInfo (1, info));
    EXPECT_STREQ (info.name, "Test:Bye");
    EXPECT_STREQ (info.description, "");        // a missing text reads as empty
    // Any index outside 0 to count-1, negative ones included, answers false.
    EXPECT_FALSE (list->getClassInfo (2, info));
    EXPECT_FALSE (list->getClassInfo (-1, info));

    // The list is a snapshot: it outlives the classes it describes.
    manager.unregisterClass (kHelloClass);
    ASSERT_TRUE (list->getClassInfo (0, info));
    EXPECT_STREQ (info.name, "Test:Hello");

    // An unknown category gives an empty list, not null.
    AutoPtr<IPlugInClassList> none (manager.getClassesOfCategory ("NoSuchCategory"));
    ASSERT_NE (none.get (), nullptr);
    EXPECT_EQ (none->countClasses (), 0);
}

TEST_F (PlugInManagerTest, RegistrationKeepsTheFirstClassOfAnID)
{
    PlugInClassInfo impostor {kHelloClass, "Test:Impostor", "TestGreeting", nullptr, nullptr, 0};
    // A second class with an ID already taken is refused with kResultFalse, and the first factory
    // keeps serving that ID.
    EXPECT_EQ (manager.registerClass (impostor, Greeter::create, const_cast<char*> ("impostor")), kResultFalse);
    void* object = nullptr;
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (kHelloClass, IGreeter::iid, o); }), "hello");

    // A null class ID or a null factory is rejected with kInvalidArgument, so neither is ever
    // stored.
    PlugInClassInfo nullID {UIDBytes {}, "Test:Null", nullptr, nullptr, nullptr, 0};
    EXPECT_EQ (manager.registerClass (nullID, Greeter::create, nullptr), kInvalidArgument);
    PlugInClassInfo noFactory {kUnknownClass, "Test:NoFactory", nullptr, nullptr, nullptr, 0};
    EXPECT_EQ (manager.registerClass (noFactory, nullptr, nullptr), kInvalidArgument);

    EXPECT_EQ (manager.unregisterClass (kHelloClass), kResultOk);
    // A second withdrawal finds nothing; creation afterwards fails, and object is reused there as
    // the output.
    EXPECT_EQ (manager.unregisterClass (kHelloClass), kResultFalse);
    EXPECT_EQ (manager.createInstance (kHelloClass, IGreeter::iid, &object), kClassNotRegistered);
}

TEST_F (PlugInManagerTest, DescribesARegisteredClass)
{
    PlugInClassInfo info;
    // The texts read back are the ones given when the fixture registered bye.
    ASSERT_TRUE (manager.getClassInfo (kByeClass, info));
    EXPECT_STREQ (info.name, "Test:Bye");
    EXPECT_STREQ (info.category, "TestGreeting");
    EXPECT_FALSE (manager.getClassInfo (kUnknownClass, info));
}

TEST_F (PlugInManagerTest, StubClassWrapsAnObjectInTheInterface)
{
    // The second parameter is unused. The stub takes its text from the inner object when that
    // object answers IGreeter and answers "stub" otherwise, so the test can see which object
    // reached the factory.
    auto stubOf = [] (IUnknown* inner, IUnknown*) -> IUnknown* {
        UnknownPtr<IGreeter> wrapped (inner);
        return static_cast<IGreeter*> (new Greeter (wrapped ? wrapped->greet () : "stub"));
    };
    // Stub classes are keyed by interface ID; registering the same ID again is refused.
    ASSERT_EQ (manager.registerStubClass (IGreeter::iid, "IGreeter", stubOf), kResultOk);
    EXPECT_EQ (manager.registerStubClass (IGreeter::iid, "IGreeter", stubOf), kResultFalse);

    AutoPtr<IGreeter> script (new Greeter ("from script"));
    void* object = nullptr;
    // The answer "from script" shows that createStub passed script to the stub factory as the
    // inner object.
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createStub (IGreeter::iid, script, nullptr, o); }), "from script");
    EXPECT_EQ (manager.createStub (INotImplemented::iid, script, nullptr, &object), kClassNotRegistered);
    EXPECT_EQ (object, nullptr);

    // The second withdrawal answers kResultFalse because nothing is left under that ID.
    EXPECT_EQ (manager.unregisterStubClass (IGreeter::iid), kResultOk);
    EXPECT_EQ (manager.unregisterStubClass (IGreeter::iid), kResultFalse);
}

TEST_F (PlugInManagerTest, FactoryMayUseTheManagerItself)
{
    // A factory that creates through the manager must not find it locked.
    static IPlugInManager* self = nullptr;
    // The factory lambda has no captures so it can stand as a plain factory, and it reaches the
    // manager through this static instead.
    self = &manager;
    auto nested = [] (UIDRef, void*) -> IUnknown* {
        void* inner = nullptr;
        // Creates bye from inside the outer createInstance and returns that reference as its own
        // product, so greetingOf's release check covers the nested object.
        if (self->createInstance (kByeClass, IGreeter::iid, &inner) != kResultOk)
            return nullptr;
        return static_cast<IGreeter*> (inner);
    };
    PlugInClassInfo info {kUnknownClass, "Test:Nested", "TestNested", nullptr, nullptr, 0};
    ASSERT_EQ (manager.registerClass (info, nested, nullptr), kResultOk);
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (kUnknownClass, IGreeter::iid, o); }), "bye");
    // Withdrawn here because TearDown does not cover kUnknownClass.
    manager.unregisterClass (kUnknownClass);
}

} // namespace

namespace Tyx {
namespace {

TEST_F (PlugInManagerTest, TheShutDownNoticeKeepsTheClassesUntilTerminate)
{
    EXPECT_FALSE (manager.isShuttingDown ());
    // The notice only sets the shutting-down state; registrations stay, as the creation below
    // shows.
    manager.notifyShutdown ();
    EXPECT_TRUE (manager.isShuttingDown ());
    // Whatever still runs at the end may still make its objects.
    EXPECT_EQ (greetingOf ([&] (void** o) { return manager.createInstance (kHelloClass, IGreeter::iid, o); }), "hello");
    // terminate clears the shutting-down state again.
    manager.terminate ();
    EXPECT_FALSE (manager.isShuttingDown ());
    // Run again so that the tests after this one find the module's own classes.
    TyxModuleMain (nullptr, 1);     // the module's own classes again, for the tests after this one
}

} // namespace
} // namespace Tyx

namespace Tyx {
namespace {

// A plain test without the fixture, so it registers and withdraws its own class.
TEST (PlugInManagerAttributes, ClassAttributesAndTheModuleVendorByClass)
{
    IPlugInManager& manager = *GetPlugInManager ();
    constexpr UIDBytes kSynth = uidFromText ("{5a0c3e21-7f44-4b8e-9d10-6c2b8e4f1a77}");
    PlugInClassInfo info;
    // Only the ID and the name are set; every other field keeps the PlugInClassInfo defaults.
    info.classID = kSynth;
    info.name = "Test:Synth";
    // The factory is never called here; the class exists only to carry attributes.
    ASSERT_EQ (manager.registerClass (info, [] (UIDRef, void*) -> IUnknown* { return nullptr; }, nullptr), kResultOk);

    String text;
    // Before anything is set, both queries answer false.
    EXPECT_FALSE (manager.getClassAttribute (kSynth, "Class:Vendor", text));
    EXPECT_FALSE (manager.getModuleVendor (kSynth, text));
    EXPECT_EQ (manager.setClassAttribute (kSynth, "Class:Vendor", "Acme \xc3\x9c"), kResultOk);
    // Setting the same key again replaces the value, so reading it back gives the second text.
    EXPECT_EQ (manager.setClassAttribute (kSynth, "Class:Vendor", "Acme"), kResultOk);     // replaced
    EXPECT_EQ (manager.setModuleVendor (kSynth, "Veltaron"), kResultOk);
    ASSERT_TRUE (manager.getClassAttribute (kSynth, "Class:Vendor", text));
    EXPECT_EQ (text, String ("Acme"));
    ASSERT_TRUE (manager.getModuleVendor (kSynth, text));
    EXPECT_EQ (text, String ("Veltaron"));
    // A null attribute key is rejected with kInvalidArgument.
    EXPECT_EQ (manager.setClassAttribute (kSynth, nullptr, "x"), kInvalidArgument);

    constexpr UIDBytes kUnknown = uidFromText ("{00000000-7f44-4b8e-9d10-6c2b8e4f1a77}");
    // Setting an attribute or vendor on an unregistered ID answers kResultFalse, and reading
    // fails.
    EXPECT_EQ (manager.setClassAttribute (kUnknown, "Class:Vendor", "x"), kResultFalse);
    EXPECT_EQ (manager.setModuleVendor (kUnknown, "x"), kResultFalse);
    EXPECT_FALSE (manager.getClassAttribute (kUnknown, "Class:Vendor", text));
    manager.unregisterClass (kSynth);
    // After withdrawal the vendor is no longer found, so it goes away with the class.
    EXPECT_FALSE (manager.getModuleVendor (kSynth, text));
}

} // namespace
} // namespace Tyx
