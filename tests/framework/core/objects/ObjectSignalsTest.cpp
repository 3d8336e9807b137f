/*
 * Exercises Object's observer signalling and the Message type it carries. SignalRecorder
 * subscribes to an Observed subject and records each message id and sender, in order, so each test
 * checks delivery by comparing those vectors. An immediate signal() reaches observers before it
 * returns. deferSignal() and Message::post() queue work on the system signal handler, which tests
 * flush to make the queue run. SetUp flushes first so nothing left by an earlier test lands in a
 * later one. The Message tests also check argument access, cloning and the references held on
 * arguments.
 */
#include "core/objects/Message.h"
#include "core/objects/Object.h"

#include "tyx/strings/String.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

// Records the ids of the messages it is notified of, and from which subject.
class SignalRecorder : public Object
{
public:
    // Message ids in the order notify received them; tests compare the whole vector, which checks
    // both count and order.
    std::vector<std::string> ids;
    // Sender of each recorded message, kept at the same index as its id.
    std::vector<ISubject*> subjects;

    // Detaching on destruction keeps queued deliveries from reaching the recorder once it is gone,
    // as the detach test shows detachSignals does.
    ~SignalRecorder () override { detachSignals (); }
    void notify (ISubject* subject, IMessage& message) override
    {
        ids.push_back (message.getID ().str ());
        subjects.push_back (subject);
    }
};

class Observed : public Object
{
public:
    // Detaches on destruction like the recorder, so the handler is left with no pending signal
    // from this subject.
    ~Observed () override { detachSignals (); }
};

class ObjectSignals : public ::testing::Test
{
protected:
    // Taken once per fixture instance from the system module; SetUp asserts it is non-null before
    // any test uses it.
    ISignalHandler* handler = GetSignalHandler ();

    void SetUp () override
    {
        ASSERT_TRUE (handler);
        // Delivers anything earlier tests left queued, so the deferred and posted checks start
        // from an empty queue.
        handler->flush ();
    }
};

TEST_F (ObjectSignals, SignalReachesObserversBeforeItReturns)
{
    AutoPtr<Observed> subject (new Observed);
    AutoPtr<SignalRecorder> observer (new SignalRecorder);
    subject->addObserver (observer);

    AutoPtr<Message> message (new Message (CString ("hello")));
    // signal() is synchronous, so the recorder must already hold the id when the call returns.
    subject->signal (*message);
    ASSERT_EQ (observer->ids, (std::vector<std::string> {"hello"}));
    // The sender is compared as ISubject*, the type notify receives, not as the Observed pointer.
    EXPECT_EQ (observer->subjects[0], static_cast<ISubject*> (subject.get ()));

    // signalChanged sends a message whose id is "changed", recorded as the second entry.
    subject->signalChanged ();
    EXPECT_EQ (observer->ids.back (), "changed");

    subject->removeObserver (observer);
    subject->signal (*message);
    // After removal the third signal is not recorded, so the size stays at 2: "hello" and
    // "changed".
    EXPECT_EQ (observer->ids.size (), 2u);
}

TEST_F (ObjectSignals, DeferredSignalWaitsForTheLoop)
{
    AutoPtr<Observed> subject (new Observed);
    AutoPtr<SignalRecorder> observer (new SignalRecorder);
    subject->addObserver (observer);

    AutoPtr<Message> message (new Message (CString ("later")));
    // Deferred, so nothing arrives until the handler's queue is flushed.
    subject->deferSignal (*message);
    EXPECT_TRUE (observer->ids.empty ());
    handler->flush ();
    EXPECT_EQ (observer->ids, (std::vector<std::string> {"later"}));
}

TEST_F (ObjectSignals, DetachedObjectsGetNothingMore)
{
    AutoPtr<Observed> subject (new Observed);
    AutoPtr<SignalRecorder> observer (new SignalRecorder);
    subject->addObserver (observer);
    AutoPtr<Message> message (new Message (CString ("gone")));
    subject->deferSignal (*message);
    (new Message (CString ("posted")))->post (observer, 0);

    // A deferred signal and a posted message are both queued before detaching; detachSignals must
    // drop both, and the later immediate signal must also miss the detached observer.
    observer->detachSignals ();
    handler->flush ();
    subject->signal (*message);
    EXPECT_TRUE (observer->ids.empty ());
}

TEST_F (ObjectSignals, PostedMessageIsDeliveredLaterAndTakesTheCallersReference)
{
    AutoPtr<SignalRecorder> observer (new SignalRecorder);
    AutoPtr<Object> argument (new Object);
    // The first argument shares the object, raising its count from 1 to 2; the raw pointer carries
    // the reference that post takes over.
    Message* message = new Message (CString ("posted"), Variant (argument->asUnknown ()), Variant (int32 (7)));
    EXPECT_EQ (argument->getRetainCount (), 2);     // the message holds its own reference
    // The test does not touch the message after posting it, since post takes the caller's
    // reference.
    message->post (observer, 0);
    EXPECT_TRUE (observer->ids.empty ());
    // Flushing delivers the queued message and then drops it, which releases its argument back to
    // a count of 1.
    handler->flush ();
    EXPECT_EQ (observer->ids, (std::vector<std::string> {"posted"}));
    EXPECT_EQ (argument->getRetainCount (), 1);     // delivered, and the message is gone with its argument
}

TEST (Message, ArgumentsAndCopies)
{
    AutoPtr<Object> object (new Object);
    // Four arguments of mixed kinds: an object, an int, a double and a String.
    AutoPtr<Message> message (new Message (CString ("id"), Variant (object->asUnknown ()), Variant (int32 (3)),
                                           Variant (2.5), Variant (String ("text"))));
    EXPECT_EQ (message->getArgCount (), 4);
    EXPECT_TRUE (message->getArg (0).isShared ());
    EXPECT_EQ (message->getArg (1).getInt (), 3);
    EXPECT_EQ (message->getArg (2).getFloat (), 2.5);
    // The String argument reports itself as shared, like the object argument.
    EXPECT_TRUE (message->getArg (3).isShared ());
    // Indices past the end, or negative ones, give an empty Variant rather than failing.
    EXPECT_TRUE (message->getArg (4).isEmpty ());
    EXPECT_TRUE (message->getArg (-1).isEmpty ());
    // Only the object argument adds a reference to the object.
    EXPECT_EQ (object->getRetainCount (), 2);
    EXPECT_TRUE (message->is ("id"));
    // is() compares ids case-sensitively and answers false for null.
    EXPECT_FALSE (message->is ("ID"));
    EXPECT_FALSE (message->is (nullptr));

    // The clone copies the arguments, so the shared object gains a third reference.
    AutoPtr<Object> copy (message->clone ());
    Message* copied = unknownCast<Message> (copy->asUnknown ());
    ASSERT_TRUE (copied);
    EXPECT_STREQ (copied->getID ().str (), "id");
    EXPECT_EQ (copied->getArgCount (), 4);
    EXPECT_EQ (object->getRetainCount (), 3);

    void* found = nullptr;
    ASSERT_EQ (message->queryInterface (IMessage::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IMessage*> (message.get ()));
    // Balances the reference queryInterface added to the message, before the AutoPtr drops its
    // own.
    message->release ();

    // a message without an id or observer
    AutoPtr<Object> lone (new Object);
    // A null id reads back as the empty string, so is("") holds.
    Message* unsent = new Message (CString (nullptr), Variant (lone->asUnknown ()));
    EXPECT_TRUE (unsent->is (""));
    unsent->post (nullptr, 0);      // nobody to deliver to: it goes at once, with its argument's reference
    EXPECT_EQ (lone->getRetainCount (), 1);
}

TEST (Message, HiddenFromTheRegistry)
{
    // Message is not flagged abstract, so its meta class can create instances, as the next lines
    // check.
    EXPECT_FALSE (Message::metaClass.getFlags () & ITypeInfo::kAbstract);
    AutoPtr<Object> made (Message::metaClass.createObject ());
    ASSERT_TRUE (made.get ());
    EXPECT_TRUE (made->isClass (Message::metaClass));
}

} // namespace
} // namespace Tyx
