#include "core/objects/ObservedPtr.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

/// An object that announces its end, as observed objects do.
class DyingAnnouncer : public Object
{
public:
    ~DyingAnnouncer () override
    {
        AutoPtr<Message> message = makeAuto<Message> (kDestroyed);
        Object::signal (*message);
        detachSignals ();
    }
};

TEST (ObservedPtr, BecomesNullWhenItsObjectIsDestroyed)
{
    AutoPtr<DyingAnnouncer> object = makeAuto<DyingAnnouncer> ();
    ObservedPtr<DyingAnnouncer> pointer (object.get ());
    ObservedPtr<DyingAnnouncer> copy = pointer;
    EXPECT_EQ (pointer.get (), object.get ());
    object = nullptr;
    EXPECT_EQ (pointer.get (), nullptr);
    EXPECT_EQ (copy.get (), nullptr);
}

TEST (ObservedPtr, ReassigningStopsWatchingTheOldObject)
{
    AutoPtr<DyingAnnouncer> first = makeAuto<DyingAnnouncer> ();
    AutoPtr<DyingAnnouncer> second = makeAuto<DyingAnnouncer> ();
    ObservedPtr<DyingAnnouncer> pointer (first.get ());
    pointer = second.get ();
    first = nullptr;
    EXPECT_EQ (pointer.get (), second.get ());
    pointer = nullptr;
    second = nullptr;       // no longer watched: nothing to clear, nothing delivered to a freed watcher
    EXPECT_EQ (pointer.get (), nullptr);
}

} // namespace
} // namespace Tyx
