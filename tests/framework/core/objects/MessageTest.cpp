/*
 * Covers Message. It keeps at most four Variant arguments, each holding its own reference to
 * shared values. The tests check copying and cloning, access out of range, interface queries, the
 * script properties and methods, byte-exact id comparison, interned name constants, and post,
 * which delivers through the signal handler on a later flush. countOf reads an object's reference
 * count, so many checks count holders: each live AutoPtr, argument or result Variant adds one.
 */
#include "core/objects/Message.h"
#include "support/References.h"

#include "tyx/TextLib.h"
#include "tyx/strings/String.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

using Testing::countOf;

// A message from elsewhere with more arguments than a Message keeps.
class SixArgumentMessage : public Unknown, public IMessage
{
public:
    // Six values, so that a Message copied from this one must drop the last two.
    Variant values[6] = {1, 2, 3, 4, 5, 6};

    // Answers no interface and nulls the out pointer; it is used only through its IMessage
    // methods.
    tresult queryInterface (UIDRef, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    const CString& getID () override { return kChanged; }
    int32 getArgCount () override { return 6; }
    const Variant& getArg (int32 index) override { return values[index]; }
};

class MessageRecorder : public Object
{
public:
    std::vector<std::string> ids;
    // Detaches on destruction so a posted message cannot reach a freed recorder.
    ~MessageRecorder () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override { ids.push_back (message.getID ().str ()); }
};

TEST (Message, ArgumentConstructorsHoldTheirOwnReferences)
{
    AutoPtr<Object> value (new Object);
    {
        AutoPtr<Message> message (new Message (CString ("m"), Variant (value->asUnknown ()), Variant (7),
                                               Variant (String ("text")), Variant (2.5)));
        EXPECT_EQ (message->getArgCount (), 4);
        EXPECT_TRUE (message->getArg (0).isShared ());
        EXPECT_TRUE (message->getArg (2).isShared ());      // the String's text outlives the temporary
        // Two references: the AutoPtr and the message's first argument.
        EXPECT_EQ (countOf (value->asUnknown ()), 2u);
        String text (message->getArg (2).getString ());
        EXPECT_TRUE (text == "text");
        EXPECT_EQ (message->getArg (3).getFloat (), 2.5);
    }
    // With the message freed, its argument's reference is given back and only the AutoPtr remains.
    EXPECT_EQ (countOf (value->asUnknown ()), 1u);
}

TEST (Message, ArrayConstructorKeepsAtMostFourAndSharesOnlyWhatWasShared)
{
    AutoPtr<Object> held (new Object);
    AutoPtr<Object> borrowed (new Object);
    // The first Variant is built as shared and holds a reference; the second only borrows its
    // object.
    const Variant values[6] = {Variant (held->asUnknown (), true), Variant (borrowed->asUnknown ()), 3, 4, 5, 6};
    const struct
    {
        int32 count;
        int32 expected;
    } cases[] = {{6, 4}, {4, 4}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
    {
        AutoPtr<Message> message (new Message (CString ("a"), values, c.count));
        EXPECT_EQ (message->getArgCount (), c.expected) << c.count;
        if (c.expected >= 2)
        {
            EXPECT_TRUE (message->getArg (0).isShared ()) << c.count;
            EXPECT_FALSE (message->getArg (1).isShared ()) << c.count;
            EXPECT_EQ (countOf (held->asUnknown ()), 3u) << c.count;    // the array's and the message's
            EXPECT_EQ (countOf (borrowed->asUnknown ()), 1u) << c.count;
        }
    }
    // With every message of the loop freed, the held object keeps the AutoPtr's and the array's
    // references.
    EXPECT_EQ (countOf (held->asUnknown ()), 2u);
    // A null array gives no arguments, whatever the count.
    AutoPtr<Message> none (new Message (CString ("a"), nullptr, 3));
    EXPECT_EQ (none->getArgCount (), 0);
}

TEST (Message, CopiesKeepTheIdAndAtMostFourArguments)
{
    AutoPtr<SixArgumentMessage> source (new SixArgumentMessage);
    // Copying through IMessage keeps the id and the first four values, so the last kept argument
    // is 4.
    AutoPtr<Message> copy (new Message (static_cast<IMessage&> (*source)));
    EXPECT_STREQ (copy->getID ().str (), "changed");
    ASSERT_EQ (copy->getArgCount (), 4);
    EXPECT_EQ (copy->getArg (3).getInt (), 4);

    AutoPtr<Object> value (new Object);
    AutoPtr<Message> original (new Message (CString ("x"), Variant (value->asUnknown ()), Variant (1)));
    // clone answers an Object; the cast checks that it is a Message.
    AutoPtr<Object> cloned (original->clone ());
    auto* clone = unknownCast<Message> (cloned->asUnknown ());
    ASSERT_TRUE (clone);
    EXPECT_STREQ (clone->getID ().str (), "x");
    EXPECT_EQ (clone->getArgCount (), 2);
    EXPECT_EQ (clone->getArg (0).getObject (), value->asUnknown ());
    // Three references: the AutoPtr, the original's argument and the clone's argument.
    EXPECT_EQ (countOf (value->asUnknown ()), 3u);
}

TEST (Message, ArgumentsOutsideTheCountAreEmpty)
{
    AutoPtr<Message> message (new Message (CString ("m"), Variant (1), Variant (2)));
    // -1 is below the range, 2 is past the count, and 4 and 1000 are past the four slots; each
    // yields an empty Variant.
    for (int32 index : {-1, 2, 4, 1000})
        EXPECT_TRUE (message->getArg (index).isEmpty ()) << index;
    EXPECT_EQ (message->getArg (1).getInt (), 2);
}

TEST (Message, AnswersIMessage)
{
    AutoPtr<Message> message (new Message (CString ("m")));
    void* part = nullptr;
    ASSERT_EQ (message->queryInterface (IMessage::iid, &part), kResultOk);
    EXPECT_EQ (part, static_cast<IMessage*> (message.get ()));
    // A successful query adds a reference, which the release below gives back.
    EXPECT_EQ (countOf (message->asUnknown ()), 2u);
    static_cast<IMessage*> (part)->release ();
}

TEST (Message, ScriptPropertiesIdAndArgCount)
{
    AutoPtr<Message> message (new Message (CString ("hello"), Variant (1), Variant (2), Variant (3)));
    Variant value;
    ASSERT_TRUE (message->getProperty (value, "id"));
    EXPECT_TRUE (value.isString () && value.isShared ());
    EXPECT_TRUE (String (value.getString ()) == "hello");
    ASSERT_TRUE (message->getProperty (value, "argCount"));
    EXPECT_EQ (value.getInt (), 3);
    EXPECT_FALSE (message->getProperty (value, "other"));

    EXPECT_TRUE (message->setProperty ("id", Variant (String ("renamed"))));
    EXPECT_STREQ (message->getID ().str (), "renamed");
    // A value that is not text leaves the id empty rather than being refused.
    EXPECT_TRUE (message->setProperty ("id", Variant (42)));
    EXPECT_STREQ (message->getID ().str (), "");
    // argCount can be read but not written.
    EXPECT_FALSE (message->setProperty ("argCount", Variant (1)));
}

TEST (Message, ScriptMethodsGetArgAndGetArgCount)
{
    AutoPtr<Object> value (new Object);
    AutoPtr<Message> message (new Message (CString ("m"), Variant (10), Variant (value->asUnknown ())));
    struct Case
    {
        Variant index;
        bool empty;
        int64 expected;
    };
    const String zero ("0");
    // 0.9 truncates to index 0; -1, 2 and 1e300 are out of range; the text "0" is not taken as an
    // index.
    const Case cases[] = {
        {Variant (0), false, 10},
        {Variant (0.9), false, 10},     // truncated
        {Variant (-1), true, 0},
        {Variant (2), true, 0},
        {Variant (1e300), true, 0},
        {Variant (zero), true, 0},      // a text is not an index
    };
    for (const Case& c : cases)
    {
        AutoPtr<Message> call (new Message (CString ("getArg"), c.index));
        Variant result;
        // invokeMethod answers true even for a bad index; only the result is left empty.
        ASSERT_TRUE (message->invokeMethod (result, *call));
        EXPECT_EQ (result.isEmpty (), c.empty) << c.index.asDouble ();
        EXPECT_EQ (result.getInt (), c.expected) << c.index.asDouble ();
    }

    {
        AutoPtr<Message> call (new Message (CString ("getArg"), Variant (1)));
        Variant result;
        ASSERT_TRUE (message->invokeMethod (result, *call));
        EXPECT_EQ (result.getObject (), value->asUnknown ());
        EXPECT_TRUE (result.isShared ());
        // Three references: the AutoPtr, the message's argument and the shared result.
        EXPECT_EQ (countOf (value->asUnknown ()), 3u);
    }
    Variant result;
    AutoPtr<Message> countCall (new Message (CString ("getArgCount")));
    ASSERT_TRUE (message->invokeMethod (result, *countCall));
    EXPECT_EQ (result.getInt (), 2);
    AutoPtr<Message> unknown (new Message (CString ("getargcount")));
    // Method names are matched with letter case, so the lower-case name is unknown.
    EXPECT_FALSE (message->invokeMethod (result, *unknown));
}

TEST (Message, IdsCompareByteForByte)
{
    AutoPtr<Message> message (new Message (CString ("changed")));
    EXPECT_TRUE (message->is ("changed"));
    EXPECT_FALSE (message->is ("Changed"));
    // A null text matches only an empty id, as the empty message below shows.
    EXPECT_FALSE (message->is (nullptr));
    EXPECT_TRUE (isMessage (*message, kChanged));
    AutoPtr<Message> empty (new Message);
    EXPECT_TRUE (empty->is (nullptr));
    EXPECT_TRUE (isMessage (*empty, ""));
}

TEST (Message, SharedNamesAreTheInternedTexts)
{
    const struct
    {
        const CString& constant;
        const char* text;
    } cases[] = {
        {kActivate, "activate"},
        {kDestroyed, "destroyed"},
        {kResolver, "Resolver"},
        {DocElements::kRefSect1, "refsect1"},
        {Languages::kEnglishUS, "en-US"},
        {Signals::kFileSystem, "Tyx.FileSystem"},
        {Signals::kRescanPlugIns, "RescanPlugIns"},
        {PackageOptions::kBasicEncrypted, "basicencrypted"},
        {Meta::kPackageLocalizedDescription, "Package:LocalizedDescription"},
        {Meta::kClassTextResource, "Class:TextResource"},
        {SystemNames::kSnowLeopard, "snowleopard"},
        {ClassKinds::kScript, "Script"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (c.constant.str (), c.text);
        // Equal pointers, not just equal texts: GetConstantCString hands back the same interned
        // storage as the constant.
        EXPECT_EQ (c.constant.str (), GetConstantCString (c.text).str ()) << c.text;     // one interned copy
    }
}

TEST (Message, PostedMessageReachesTheObserverOnALaterTurn)
{
    ISignalHandler* handler = GetSignalHandler ();
    ASSERT_TRUE (handler);
    handler->flush ();
    AutoPtr<MessageRecorder> observer (new MessageRecorder);
    (new Message (CString ("result"), Variant (1)))->post (observer);
    EXPECT_TRUE (observer->ids.empty ());
    handler->flush ();
    EXPECT_EQ (observer->ids, (std::vector<std::string> {"result"}));

    (new Message (CString ("nobody")))->post (nullptr);     // the reference that came with it is given back
    // Posting to no observer queues nothing.
    EXPECT_EQ (handler->countPending (), 0);
}

} // namespace
} // namespace Tyx
