/*
 * Checks the atom table, which maps a name to a shared subject acting as a broadcast channel.
 * Equal names give the same object, names are case-sensitive, and the object also answers IAtom
 * with its name. Observers and senders that share only a name reach each other through it, with
 * both immediate and deferred signals.
 */
#include "platform/system/SignalTestObjects.h"
#include "tyx/system/IAtomTable.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

TEST (AtomTable, SameNameGivesTheSameChannel)
{
    IAtomTable& table = *GetAtomTable ();
    AutoPtr<ISubject> first (table.getAtom ("Tyx.Test.Identity"));
    AutoPtr<ISubject> again (table.getAtom ("Tyx.Test.Identity"));
    AutoPtr<ISubject> otherCase (table.getAtom ("tyx.test.identity"));
    ASSERT_NE (first.get (), nullptr);
    EXPECT_EQ (first.get (), again.get ());
    EXPECT_NE (first.get (), otherCase.get ());

    UnknownPtr<IAtom> atom (first.get ());
    ASSERT_NE (atom.get (), nullptr);
    EXPECT_STREQ (atom->getName (), "Tyx.Test.Identity");

    // The channel's identity is its subject part, as a framework object's is.
    void* canonical = nullptr;
    // Asking for IUnknown gives back the subject pointer itself with an added reference, released
    // below.
    ASSERT_EQ (first->queryInterface (IUnknown::iid, &canonical), kResultOk);
    EXPECT_EQ (canonical, static_cast<void*> (first.get ()));
    static_cast<IUnknown*> (canonical)->release ();
}

TEST (AtomTable, RefusesMissingNames)
{
    EXPECT_EQ (GetAtomTable ()->getAtom (nullptr), nullptr);
    EXPECT_EQ (GetAtomTable ()->getAtom (""), nullptr);
}

TEST (AtomTable, ChannelCarriesSignalsBetweenStrangers)
{
    Journal journal;
    AutoPtr<TestObserver> listener (new TestObserver ("listener", journal));
    {
        // This reference ends with the block; the listener is still reached afterwards, so the
        // observer registration outlives it.
        AutoPtr<ISubject> channel (GetAtomTable ()->getAtom ("Tyx.Test.Broadcast"));
        channel->addObserver (listener);
    }

    AutoPtr<ISubject> sender (GetAtomTable ()->getAtom ("Tyx.Test.Broadcast"));
    TestMessage now ("FileCreated", 1);
    sender->signal (now);
    AutoPtr<IMessage> later (new TestMessage ("FileRemoved", 2));
    sender->deferSignal (*later);
    // The deferred signal arrives only when the signal handler's queue is flushed.
    EXPECT_EQ (journal.summary (), "listener:FileCreated:1");
    GetSignalHandler ()->flush ();
    EXPECT_EQ (journal.summary (), "listener:FileCreated:1 listener:FileRemoved:2");
    EXPECT_EQ (journal.get ()[0].subject, sender.get ());

    sender->removeObserver (listener);
    sender->signal (now);
    EXPECT_EQ (journal.get ().size (), 2u);
}

} // namespace
