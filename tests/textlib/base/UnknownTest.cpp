/*
 * Tests Unknown's reference counting, its queryInterface, the holders AutoPtr and UnknownPtr,
 * retained, and compile-time parsing of identifier text. Counted adds one to a caller's int when
 * it is destroyed, so a test can see the moment the count reaches zero. Both also implements
 * IOther, which lets UnknownPtr move from one interface of an object to another. Static assertions
 * fix which conversions to AutoPtr compile at all.
 */
#include "tyx/base/Unknown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Tyx;

namespace {

struct Counted : Unknown
{
    explicit Counted (int* destroyed) : destroyed (destroyed) {}
    // The caller's counter shows how many times the object was destroyed.
    ~Counted () override { ++*destroyed; }
    int* destroyed;
};

class IOther : public IUnknown
{
public:
    virtual int answer () = 0;
    // uidFromText runs at compile time, so the identifier is a constant.
    static constexpr UIDBytes iid = uidFromText ("{11111111-2222-3333-4444-555555555555}");
};

struct Both : Unknown, IOther
{
    // Answers IOther itself and leaves every other identifier to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IOther> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both calls forward to Unknown, so calls through IOther change the same count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int answer () override { return 42; }
};

} // namespace

TEST (Unknown, CountsReferencesAndDestroysAtZero)
{
    int destroyed = 0;
    auto* object = new Counted (&destroyed);
    // A new object starts with one reference, owned by its creator.
    EXPECT_EQ (object->getRetainCount (), 1);
    EXPECT_EQ (object->retain (), 2u);
    EXPECT_EQ (object->release (), 1u);
    EXPECT_EQ (destroyed, 0);
    // Releasing the last reference returns 0 and destroys the object.
    EXPECT_EQ (object->release (), 0u);
    EXPECT_EQ (destroyed, 1);
}

TEST (Unknown, CountsStayRightWhenThreadsShareAnObject)
{
    // The object is made while the process may still have one thread, when counts change without atomic
    // operations; once threads run they must be atomic, or pairs get lost and the count drifts.
    int destroyed = 0;
    auto* object = new Counted (&destroyed);
    constexpr int kThreads = 4;
    // Each thread runs 100000 retain and release pairs; every pair nets zero, so the count must
    // end at 1.
    constexpr int kPairs = 100000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back ([object] {
            for (int i = 0; i < kPairs; i++)
            {
                object->retain ();
                object->release ();
            }
        });
    for (auto& thread : threads)
        thread.join ();
    EXPECT_EQ (object->getRetainCount (), 1);
    EXPECT_EQ (destroyed, 0);
    object->release ();
    EXPECT_EQ (destroyed, 1);
}

TEST (Unknown, AnswersOnlyItsOwnIdentifiers)
{
    int destroyed = 0;
    AutoPtr<Counted> object (new Counted (&destroyed));

    // The preset is non-null, so the check below shows that a failed query clears it.
    void* found = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (object->queryInterface (IOther::iid, &found), kNoInterface);
    EXPECT_EQ (found, nullptr);

    EXPECT_EQ (object->queryInterface (IUnknown::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IUnknown*> (object.get ()));
    // A successful query retains the object, so it is released right after.
    EXPECT_EQ (object->getRetainCount (), 2);
    static_cast<IUnknown*> (found)->release ();
}

TEST (Unknown, UnknownPtrMovesBetweenInterfacesOfOneObject)
{
    AutoPtr<Both> both (new Both);
    {
        // The cast through Unknown picks one IUnknown base; UnknownPtr queries it for IOther and
        // holds the reference the answer carries, hence 2.
        UnknownPtr<IOther> other (static_cast<IUnknown*> (static_cast<Unknown*> (both.get ())));
        ASSERT_NE (other.get (), nullptr);
        EXPECT_EQ (other->answer (), 42);
        EXPECT_EQ (both->getRetainCount (), 2);
    }
    EXPECT_EQ (both->getRetainCount (), 1);

    int destroyed = 0;
    AutoPtr<Counted> plain (new Counted (&destroyed));
    // Counted does not answer IOther, so the holder stays empty.
    UnknownPtr<IOther> none (static_cast<IUnknown*> (plain.get ()));
    EXPECT_EQ (none.get (), nullptr);
}

TEST (Unknown, AutoPtrReleasesOnceAndSharesOnAssignment)
{
    int destroyed = 0;
    {
        AutoPtr<Counted> first (new Counted (&destroyed));
        AutoPtr<Counted> second;
        // Assignment shares the object and adds a reference.
        second = first;
        EXPECT_EQ (first->getRetainCount (), 2);
        // first drops its reference; the object lives on through second until the scope ends.
        first.release ();
        EXPECT_EQ (first.get (), nullptr);
        EXPECT_EQ (destroyed, 0);
    }
    EXPECT_EQ (destroyed, 1);
}

// A raw pointer never becomes a holder unseen: taking over a reference is written adopt (...) or makeAuto<T> (...).
static_assert (!std::is_convertible_v<Counted*, AutoPtr<Counted>>);
// A raw pointer cannot be assigned either, while nullptr can, to empty a holder.
static_assert (!std::is_assignable_v<AutoPtr<Counted>&, Counted*>);
static_assert (std::is_assignable_v<AutoPtr<Counted>&, std::nullptr_t>);

TEST (Unknown, AutoPtrOfABaseSharesTheObjectOfADerivedHolder)
{
    int destroyed = 0;
    {
        auto derived = makeAuto<Counted> (&destroyed);
        AutoPtr<Unknown> copied (derived);              // direct, as from a raw pointer before: must not adopt
        AutoPtr<Unknown> assigned;
        assigned = derived;
        // Three holders: derived, copied and assigned.
        EXPECT_EQ (derived->getRetainCount (), 3);
        AutoPtr<Unknown> moved (std::move (derived));  // the move takes the reference with it
        EXPECT_EQ (derived.get (), nullptr);
        // The move hands over derived's reference, so the count does not change.
        EXPECT_EQ (moved->getRetainCount (), 3);
        assigned = nullptr;
        EXPECT_EQ (moved->getRetainCount (), 2);
    }
    EXPECT_EQ (destroyed, 1);
}

TEST (Unknown, RetainedKeepsABorrowedObjectUntilTheHolderGoes)
{
    // The call that drops the object's only other reference still runs on a live object.
    int destroyed = 0;
    auto* object = new Counted (&destroyed);
    {
        // retained adds a reference to the borrowed pointer: 2.
        const auto self = retained (object);
        EXPECT_EQ (object->getRetainCount (), 2);
        // The original reference goes, and self keeps the object alive until the block ends.
        object->release ();
        EXPECT_EQ (destroyed, 0);
        EXPECT_EQ (self->getRetainCount (), 1);
    }
    EXPECT_EQ (destroyed, 1);

    // The count is 2 here: one from new and one taken by retained, which is why the next release
    // does not destroy it.
    AutoPtr<IOther> other = retained<IOther> (new Both);    // the interface's holder, as for a parameter
    EXPECT_EQ (other->answer (), 42);
    other->release ();                                       // the reference of new
}

TEST (Unknown, IdentifierTextIsParsedAtCompileTime)
{
    constexpr UIDBytes uid = uidFromText ("{84fcbd1c-bac2-4aba-8f53-9b5f2f8b9feb}");
    // The first three groups of the text become data1, data2 and data3.
    static_assert (uid.data1 == 0x84fcbd1c && uid.data2 == 0xbac2 && uid.data3 == 0x4aba);
    static_assert (uid.data4[0] == 0x8f && uid.data4[1] == 0x53 && uid.data4[7] == 0xeb);
    static_assert (IUnknown::iid.data4[0] == 0xc0 && IUnknown::iid.data4[7] == 0x46);

    // Identifiers sit in memory little-endian, as they are stored in data.
    const unsigned char expected[16] = {0x1c, 0xbd, 0xfc, 0x84, 0xc2, 0xba, 0xba, 0x4a,
                                        0x8f, 0x53, 0x9b, 0x5f, 0x2f, 0x8b, 0x9f, 0xeb};
    // data1 0x84fcbd1c is stored as 1c bd fc 84, data2 and data3 byte-swapped likewise, and the
    // eight data4 bytes follow in text order.
    EXPECT_EQ (std::memcmp (&uid, expected, 16), 0);
}
