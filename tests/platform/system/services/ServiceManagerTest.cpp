/*
 * Checks the lifecycle rules of the process-wide service manager with services that append "
 * +name" on start and " -name" on stop to one shared string, so each test compares a single
 * journal against the expected order of starts and stops. Service b refuses to start. TearDown
 * shuts the manager down and unregisters all three services, so none stays registered for the next
 * test.
 */
#include "tyx/base/Unknown.h"
#include "tyx/system/IServiceManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tyx {
namespace {

/// A service that writes "+name" when it starts and "-name" when it stops into a shared journal.
class JournalService : public Unknown, public IService
{
public:
    // starts is what startService reports; false makes the manager count the service as not
    // started.
    JournalService (const char* name, std::string& journal, bool starts = true)
    : name (name), journal (journal), starts (starts)
    {
    }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IService> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool startService () override
    {
        // Written before onStart runs and before the result is reported, so a refusing service
        // still shows " +name".
        journal += " +" + name;
        if (onStart)
            onStart ();
        return starts;
    }
    void stopService () override { journal += " -" + name; }

    std::string name;
    std::string& journal;
    bool starts;
    // Lets a test act from inside the manager's startup, for example by unregistering the service.
    std::function<void ()> onStart;
};

class ServiceManagerTest : public ::testing::Test
{
protected:
    IServiceManager& manager = *GetServiceManager ();
    std::string journal;

    void TearDown () override
    {
        // Shuts down first so started services are stopped before being unregistered;
        // unregistering one that is not registered just answers false.
        manager.shutdown ();
        for (auto* service : {a.get (), b.get (), c.get ()})
            manager.unregisterService (service);
    }

    // Declared after journal because each service keeps a reference to it, and members are
    // initialized in declaration order.
    AutoPtr<JournalService> a = makeAuto<JournalService> ("a", journal);
    AutoPtr<JournalService> b = makeAuto<JournalService> ("b", journal, false);
    AutoPtr<JournalService> c = makeAuto<JournalService> ("c", journal);
};

TEST_F (ServiceManagerTest, StartsInOrderAndStopsTheStartedOnesLastFirst)
{
    manager.registerService (a);
    manager.registerService (b);
    manager.registerService (c);
    manager.registerService (a);                // once only
    manager.startup ();
    manager.startup ();                         // running already: nothing
    EXPECT_TRUE (manager.isRunning ());
    manager.shutdown ();
    manager.shutdown ();
    EXPECT_FALSE (manager.isRunning ());
    // b refused to start, so it is not stopped.
    EXPECT_EQ (journal, " +a +b +c -c -a");
}

TEST_F (ServiceManagerTest, ServicesComingAndGoingWhileRunning)
{
    manager.registerService (a);
    manager.startup ();
    // Registering while running starts the service at once; unregistering a running service stops
    // it.
    manager.registerService (c);                // started at once
    EXPECT_TRUE (manager.unregisterService (a));    // stopped as it goes
    EXPECT_FALSE (manager.unregisterService (a));
    manager.shutdown ();
    EXPECT_EQ (journal, " +a +c -a -c");
}

TEST_F (ServiceManagerTest, AServiceThatTakesItselfOutWhileStartingIsNotLeftRunning)
{
    a->onStart = [this] { manager.unregisterService (a); };
    manager.registerService (a);
    manager.registerService (c);
    manager.startup ();
    manager.shutdown ();
    // a is stopped as soon as it takes itself out during its own start, and shutdown does not stop
    // it a second time.
    EXPECT_EQ (journal, " +a -a +c -c");
}

} // namespace
} // namespace Tyx
