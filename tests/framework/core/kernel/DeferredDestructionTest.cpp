/*
 * Checks Kernel::deferDestruction. Handing an object to it passes the caller's reference into a
 * message queued on the signal handler, so the object dies only when that message is dispatched,
 * or when the kernel's terminate drops the queue. SetUp flushes the handler first so that earlier
 * tests leave no pending messages behind to upset the counts.
 */
#include "core/kernel/Kernel.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

class Doomed : public Object
{
public:
    explicit Doomed (bool& destroyed) : destroyed (destroyed) {}
    ~Doomed () override { destroyed = true; }

private:
    bool& destroyed;
};

class DeferredDestruction : public ::testing::Test
{
protected:
    ISignalHandler* handler = GetSignalHandler ();

    void SetUp () override
    {
        ASSERT_TRUE (handler);
        handler->flush ();
    }
};

TEST_F (DeferredDestruction, ReleasedOnALaterTurnOfTheLoop)
{
    Kernel kernel;
    bool destroyed = false;
    Doomed* object = new Doomed (destroyed);
    // Without this extra reference, the object would be gone after dispatch and the counts could
    // not be read.
    object->retain ();      // the test's own look at it

    kernel.deferDestruction (object);
    EXPECT_FALSE (destroyed);
    // Two references: the one from new, now held by the queued message, and the test's own.
    EXPECT_EQ (object->getRetainCount (), 2);      // the caller's reference went over to the queued message
    EXPECT_EQ (handler->countPending (), 1);

    handler->dispatchPending ();
    EXPECT_EQ (object->getRetainCount (), 1);      // the delivered message is gone, and its reference with it
    object->release ();
    EXPECT_TRUE (destroyed);
}

TEST_F (DeferredDestruction, ObjectGoesWhenTheLoopTurns)
{
    Kernel kernel;
    bool destroyed = false;
    kernel.deferDestruction (new Doomed (destroyed));
    EXPECT_FALSE (destroyed);
    handler->flush ();
    EXPECT_TRUE (destroyed);
    // A null pointer queues nothing.
    kernel.deferDestruction (nullptr);
    EXPECT_EQ (handler->countPending (), 0);
}

TEST_F (DeferredDestruction, ShutDownDropsWhatIsStillQueued)
{
    bool destroyed = false;
    {
        Kernel kernel;
        kernel.deferDestruction (new Doomed (destroyed));
        // Terminate releases the message still queued and the object with it; no dispatch takes
        // place.
        kernel.terminate ();
    }
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (handler->countPending (), 0);
}

} // namespace
} // namespace Tyx
