/*
 * Covers SignalSlot and SignalSlotList. A slot binds a subject and a message id, and while
 * attached its invoke receives each matching message, with an empty id matching every message. The
 * list takes ownership of slots passed to add and attaches them, then frees them on remove,
 * removeAllOf, removeAll or its own destruction. A subject's destroyed message reaches every slot
 * whatever its id, after which the slot is detached. The global liveSlots counts living
 * RecordingSlots; SetUp zeroes it and TearDown demands zero, so any slot the list leaks fails the
 * test. Later tests let a handler change the list mid-dispatch to check that no freed slot is
 * touched.
 */
#include "core/messages/SignalSlot.h"
#include "core/objects/Message.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tyx {
namespace {

// Subject whose send signals synchronously, and which announces kDestroyed before detaching when
// its last reference goes.
class Announcer : public Object
{
public:
    ~Announcer () override
    {
        AutoPtr<Message> message (new Message (kDestroyed));
        signal (*message);
        detachSignals ();
    }
    void send (const char* id)
    {
        AutoPtr<Message> message (new Message (CString {id}));
        signal (*message);
    }
};

// Incremented by each RecordingSlot constructor and decremented by each destructor, so its value
// is the number of slots not yet freed.
int liveSlots = 0;

// A slot that records what it is handed and counts the slots alive, so that freeing shows.
class RecordingSlot : public SignalSlot
{
public:
    // Not owned; the vector must outlive the slot.
    std::vector<std::string>* log;

    // An empty id subscribes the slot to every message of the subject.
    RecordingSlot (ISubject* subject, const char* id, std::vector<std::string>* log)
    : SignalSlot (subject, CString {id}), log (log)
    {
        liveSlots++;
    }
    ~RecordingSlot () override { liveSlots--; }
    void invoke (IMessage& message) override { log->push_back (message.getID ().str ()); }
};

class SignalSlots : public ::testing::Test
{
protected:
    void SetUp () override { liveSlots = 0; }
    void TearDown () override { EXPECT_EQ (liveSlots, 0); }
};

TEST_F (SignalSlots, SlotTakesItsIdOrEveryMessageWhenEmpty)
{
    AutoPtr<Announcer> subject (new Announcer);
    std::vector<std::string> changedOnly, everything;
    SignalSlotList list;
    list.add (new RecordingSlot (subject, "changed", &changedOnly));
    list.add (new RecordingSlot (subject, "", &everything));
    EXPECT_EQ (list.count (), 2);
    // add attaches the slot, unlike a slot constructed on its own.
    EXPECT_TRUE (list.getFirst ()->isAttached ());

    // Ids are compared byte for byte, so "Changed" reaches only the slot with the empty id.
    for (const char* id : {"changed", "other", "Changed", "changed"})
        subject->send (id);
    EXPECT_EQ (changedOnly, (std::vector<std::string> {"changed", "changed"}));
    EXPECT_EQ (everything, (std::vector<std::string> {"changed", "other", "Changed", "changed"}));
}

TEST_F (SignalSlots, DestroyedIsHandedOnThenTheSlotDetaches)
{
    std::vector<std::string> log;
    SignalSlotList list;
    auto* subject = new Announcer;
    auto* slot = new RecordingSlot (subject, "changed", &log);
    list.add (slot);
    // The list holds this slot, and it is logged even though its id is "changed".
    subject->release ();                        // announces "destroyed" whatever the slot's id
    EXPECT_EQ (log, (std::vector<std::string> {"destroyed"}));
    // The slot detached itself on destroyed, so the list's later cleanup has no freed subject left
    // to detach from.
    EXPECT_FALSE (slot->isAttached ());
    list.removeAll ();                          // must not reach for the freed subject
    EXPECT_TRUE (list.isEmpty ());
}

TEST_F (SignalSlots, DetachedSlotHearsNothingAndAttachIsIdempotent)
{
    AutoPtr<Announcer> subject (new Announcer);
    std::vector<std::string> log;
    RecordingSlot slot (subject, "", &log);
    // A slot built outside a list starts detached, so "a" is not logged.
    EXPECT_FALSE (slot.isAttached ());
    subject->send ("a");
    slot.attach ();
    // A second attach must not subscribe twice, or "b" would be logged twice.
    slot.attach ();
    subject->send ("b");
    slot.detach ();
    // Detaching twice must be harmless; after it "c" is not logged.
    slot.detach ();
    subject->send ("c");
    EXPECT_EQ (log, (std::vector<std::string> {"b"}));

    RecordingSlot orphan (nullptr, "", &log);   // no subject: attaching does nothing
    orphan.attach ();
    EXPECT_FALSE (orphan.isAttached ());
}

TEST_F (SignalSlots, ListRemovesOneAllOfASubjectOrEverything)
{
    AutoPtr<Announcer> first (new Announcer);
    AutoPtr<Announcer> second (new Announcer);
    std::vector<std::string> log;
    SignalSlotList list;
    // Kept so it can be removed by pointer; ownership still passes to the list.
    auto* a = new RecordingSlot (first, "", &log);
    list.add (a);
    list.add (new RecordingSlot (second, "", &log));
    list.add (new RecordingSlot (first, "", &log));
    list.add (new RecordingSlot (second, "", &log));
    EXPECT_EQ (liveSlots, 4);

    // remove frees the slot (4 to 3 live) and detaches it, so "one" reaches only the third slot.
    list.remove (a);
    EXPECT_EQ (liveSlots, 3);
    first->send ("one");
    EXPECT_EQ (log.size (), 1u);

    // Drops the remaining slot of first; after this "one" is unheard and "two" is logged twice,
    // once per slot of second.
    list.removeAllOf (first);
    EXPECT_EQ (list.count (), 2);
    first->send ("one");
    second->send ("two");
    EXPECT_EQ (log, (std::vector<std::string> {"one", "two", "two"}));

    RecordingSlot stranger (first, "", &log);
    // The stack slot stays with its owner; a pointer the list does not hold is ignored.
    list.remove (&stranger);                    // not in the list: untouched
    EXPECT_EQ (list.count (), 2);
    list.removeAll ();
    EXPECT_EQ (liveSlots, 1);                   // only the stranger
    second->send ("two");
    EXPECT_EQ (log.size (), 3u);
}

// A slot whose handler is a function of the test, so that it can change the list while it is called.
class ActingSlot : public RecordingSlot
{
public:
    // Runs after the log entry, so the entry is written before the list can change.
    std::function<void (ActingSlot&)> action;

    ActingSlot (ISubject* subject, const char* name, std::vector<std::string>* log)
    : RecordingSlot (subject, "", log), name (name)
    {}
    void invoke (IMessage& message) override
    {
        log->push_back (name + ":" + message.getID ().str ());
        if (action)
            action (*this);     // may free this slot: nothing of it is touched after
    }

private:
    std::string name;
};

// One scenario in which slot b, while being called, changes the list of slots a, b and c on a
// single subject.
struct RemovalCase
{
    const char* name;
    const char* message;            ///< sent to the subject; "destroyed" comes from releasing it
    std::function<void (SignalSlotList&, ActingSlot& self, ActingSlot* slots[3])> action;   ///< of slot b
    // Every log entry in order, written as slot name, colon, message id.
    std::vector<std::string> expected;
};

// Traces: when b removes itself on "changed", c is still called and the second send logs only a
// and c; when b removes c, the first send stops after b; removeAllOf on destroyed frees b and c,
// so c never sees it.
TEST_F (SignalSlots, HandlersMayRemoveSlotsAndAddSlotsWhileTheyAreCalled)
{
    // Under the address sanitizer a slot touched after it was freed is reported.
    const RemovalCase cases[] = {
        {"itself on destroyed, by subject", "destroyed",
         [] (SignalSlotList& list, ActingSlot& self, ActingSlot**) { list.removeAllOf (self.getSubject ()); },
         {"a:destroyed", "b:destroyed"}},
        {"itself on destroyed, by slot", "destroyed",
         [] (SignalSlotList& list, ActingSlot& self, ActingSlot**) { list.remove (&self); },
         {"a:destroyed", "b:destroyed", "c:destroyed"}},
        {"itself on a message", "changed",
         [] (SignalSlotList& list, ActingSlot& self, ActingSlot**) { list.remove (&self); },
         {"a:changed", "b:changed", "c:changed", "a:changed", "c:changed"}},
        {"the one after it", "changed",
         [] (SignalSlotList& list, ActingSlot&, ActingSlot** slots) { list.remove (slots[2]); slots[2] = nullptr; },
         {"a:changed", "b:changed", "a:changed", "b:changed"}},
        {"the one before it", "changed",
         [] (SignalSlotList& list, ActingSlot&, ActingSlot** slots) { list.remove (slots[0]); slots[0] = nullptr; },
         {"a:changed", "b:changed", "c:changed", "b:changed", "c:changed"}},
        {"every slot", "changed",
         [] (SignalSlotList& list, ActingSlot&, ActingSlot**) { list.removeAll (); },
         {"a:changed", "b:changed"}},
        {"every slot on destroyed", "destroyed",
         [] (SignalSlotList& list, ActingSlot&, ActingSlot**) { list.removeAll (); },
         {"a:destroyed", "b:destroyed"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::string> log;
        auto* subject = new Announcer;
        SignalSlotList list;
        // Three slots on one subject, added in the order a, b, c, which is the order they are
        // called.
        ActingSlot* slots[3] = {new ActingSlot (subject, "a", &log), new ActingSlot (subject, "b", &log),
                                new ActingSlot (subject, "c", &log)};
        for (ActingSlot* slot : slots)
            list.add (slot);
        // The action runs only once, so the second send shows the list as the first call left it.
        bool acted = false;
        slots[1]->action = [&] (ActingSlot& self) {
            if (acted)
                return;
            acted = true;
            c.action (list, self, slots);
        };

        if (std::string (c.message) == "destroyed")
            subject->release ();
        else
        {
            subject->send (c.message);
            subject->send (c.message);      // the list as the handler left it
            // Releasing the subject sends destroyed to the slots still present; those entries are
            // then dropped, so expected lists only the sends.
            subject->release ();
            log.erase (std::remove_if (log.begin (), log.end (),
                                       [] (const std::string& e) { return e.ends_with (":destroyed"); }),
                       log.end ());
        }
        EXPECT_EQ (log, c.expected);
        // The subject is already freed and the remaining slots detached on destroyed, so this only
        // frees them; liveSlots must then be zero.
        list.removeAll ();
        EXPECT_EQ (liveSlots, 0);
    }
}

// A slot added during dispatch misses the message being dispatched ("late:one" is absent) but
// hears the next one.
TEST_F (SignalSlots, SlotAddedByAHandlerHearsTheNextMessage)
{
    auto subject = makeAuto<Announcer> ();
    std::vector<std::string> log;
    SignalSlotList list;
    auto* first = new ActingSlot (subject, "a", &log);
    bool added = false;
    first->action = [&] (ActingSlot&) {
        // exchange returns false only the first time, so exactly one late slot is added.
        if (!std::exchange (added, true))
            list.add (new ActingSlot (subject, "late", &log));
    };
    list.add (first);
    subject->send ("one");
    subject->send ("two");
    EXPECT_EQ (log, (std::vector<std::string> {"a:one", "a:two", "late:two"}));
}

struct SlotOwner
{
    std::vector<std::string> log;
    void onChanged (IMessage& message) { log.push_back (message.getID ().str ()); }
};

TEST_F (SignalSlots, MemberSlotCallsItsOwner)
{
    AutoPtr<Announcer> subject (new Announcer);
    SlotOwner owner;
    {
        SignalSlotList list;
        // advise creates a list-owned slot that calls the member function on owner for kChanged
        // messages only, so "other" is not logged.
        list.advise (subject.get (), kChanged, &owner, &SlotOwner::onChanged);
        subject->signalChanged ();
        subject->send ("other");
    }
    subject->signalChanged ();                  // the list's destructor detached the slot
    EXPECT_EQ (owner.log, (std::vector<std::string> {"changed"}));
}

} // namespace
} // namespace Tyx
