#include "core/objects/ObservedPtr.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

/// An object that announces its end, as observed objects do.
class Announcer : public Object
{
public:
    ~Announcer () override
    {
        AutoPtr<Message> message = makeAuto<Message> (kDestroyed);
        Object::signal (*message);
        detachSignals ();
    }
};

TEST (ObservedPtr, BecomesNullWhenItsObjectIsDestroyed)
{
    AutoPtr<Announcer> object = makeAuto<Announcer> ();
    ObservedPtr<Announcer> pointer (object.get ());
    ObservedPtr<Announcer> copy = pointer;
    EXPECT_EQ (pointer.get (), object.get ());
    object = nullptr;
    EXPECT_EQ (pointer.get (), nullptr);
    EXPECT_EQ (copy.get (), nullptr);
}

TEST (ObservedPtr, ReassigningStopsWatchingTheOldObject)
{
    AutoPtr<Announcer> first = makeAuto<Announcer> ();
    AutoPtr<Announcer> second = makeAuto<Announcer> ();
    ObservedPtr<Announcer> pointer (first.get ());
    pointer = second.get ();
    first = nullptr;
    EXPECT_EQ (pointer.get (), second.get ());
    pointer = nullptr;
    second = nullptr;       // no longer watched: nothing to clear, nothing delivered to a freed watcher
    EXPECT_EQ (pointer.get (), nullptr);
}

} // namespace
} // namespace Tyx
