// Objects written as their saved state and made again by class name from it, the way the archives read and write
// them, so that every save and load here agrees with its counterpart and no pointer of the original survives.

#include "core/boxed/Boxed.h"
#include "core/boxed/BoxedFileType.h"
#include "core/dictionaries/StringDictionary.h"
#include "core/kernel/Kernel.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tyx {
namespace {

// Declared ahead because rebuilt and copyThroughState call each other: rebuilt copies an object's
// saved state through copyThroughState, which in turn rebuilds every object nested in that state,
// to any depth.
AutoPtr<Attributes> copyThroughState (const Attributes& source);

/// A plain value as it is; a framework object saved, made anew by its persistent name and loaded from its
/// state. The new object comes with the caller's reference (null when it could not be made or loaded).
Variant rebuilt (const Variant& value, bool& failed)
{
    // Plain values, and objects that do not cast to Object, pass through unchanged.
    Object* object = value.isObject () ? Object::unknownCast (value.getObject ()) : nullptr;
    if (!object)
        return value;
    AutoPtr<Attributes> state (new Attributes);
    MetaClassRegistry& registry = Kernel::instance ().getClassRegistry ();
    // The new object is made from the persistent name, as an archive does when reading, so a class
    // that the registry cannot make leaves made null and counts as a failure below.
    AutoPtr<Object> made (registry.createObject (object->myClass ().getPersistentName ()));
    // A refused save and a class that could not be made both set failed. It is only ever set here,
    // never cleared, so the caller resets it for each entry.
    if (!object->save (Storage (*state)) || !made)
    {
        failed = true;
        return Variant ();
    }
    // The saved state is copied before loading, so objects it holds are rebuilt too and load never
    // sees a pointer from the original.
    AutoPtr<Attributes> written (copyThroughState (*state));
    if (!made->load (Storage (*written)))
    {
        failed = true;
        return Variant ();
    }
    // detach keeps the AutoPtr from releasing the object. copyThroughState then hands that
    // reference to the list with kAdopt.
    return Variant (made.detach ()->asUnknown ());
}

/// A new list with the entries of the source in order, queues entry by entry, objects rebuilt from their state.
AutoPtr<Attributes> copyThroughState (const Attributes& source)
{
    AutoPtr<Attributes> copy (new Attributes);
    for (int32 i = 0; i < source.count (); i++)
    {
        Attribute* entry = source.getEntryAt (i);
        Object* object = Object::unknownCast (entry->getValue ().getObject ());
        bool failed = false;
        // A queue is not rebuilt as one object. Each item is rebuilt and queued again under the
        // same id, which keeps the items in their order.
        if (object && object->canCast (AttributeQueue::metaClass))
        {
            auto* queue = static_cast<AttributeQueue*> (object);
            for (int32 q = 0; q < queue->count (); q++)
            {
                Variant item = rebuilt (static_cast<Attribute*> (queue->at (q))->getValue (), failed);
                // kAdopt is used only for objects, since those come from rebuilt with a reference
                // to hand over. Plain values, and the empty value left by a failure, go in with no
                // flag.
                copy->queueAttribute (entry->getID (), item, item.isObject () ? IAttributeList::kAdopt : 0);
            }
        }
        else
        {
            Variant value = rebuilt (entry->getValue (), failed);
            copy->setAttribute (entry->getID (), value, value.isObject () ? IAttributeList::kAdopt : 0);
        }
        // On failure the entry is still written, as an empty value, so the copy keeps the source's
        // count and order while the test reports the entry's id.
        EXPECT_FALSE (failed) << "entry " << entry->getID ().str ();
    }
    return copy;
}

/// The object rebuilt from its own saved state.
AutoPtr<Object> stateRoundTrip (Object& object)
{
    // The object is wrapped under the id "object" with no reference, so it travels the same path
    // as any entry of a list.
    AutoPtr<Attributes> holder (new Attributes);
    holder->setAttribute ("object", Variant (object.asUnknown ()), 0);
    AutoPtr<Attributes> copy (copyThroughState (*holder));
    // This is null when the entry is missing or is of another class than the original.
    Object* result = copy->getObject ("object", object.myClass ());
    // The pointer belongs to copy, which is released on return, so the result takes its own
    // reference first.
    if (result)
        result->retain ();
    return AutoPtr<Object> (result);
}

TEST (StateRoundTrip, BoxedValuesAndDictionariesComeBackEqual)
{
    // Two entries under the same key, and one key outside ASCII, check that duplicates and encoded
    // text both survive.
    auto stringDictionary = [] {
        auto* d = new StringDictionary;
        d->append ("gain", "-6 dB");
        d->append ("gain", "0 dB");
        d->append ("n\xc3\xa4me", "Main");
        return static_cast<Object*> (d);
    };
    // An empty value is kept as an entry of its own.
    auto cStringDictionary = [] {
        auto* d = new CStringDictionary;
        d->append ("k", "gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac");
        d->append ("empty", "");
        return static_cast<Object*> (d);
    };
    DateTime when;
    when.year = 2026;
    when.month = 12;
    when.day = 14;
    when.hour = 16;
    when.millisecond = 250;

    // Each case makes its original afresh, so no object is shared from one case to the next.
    struct Case { const char* name; std::function<Object*()> make; };
    const Case cases[] = {
        {"UID", [] { return new Boxed::UID (uidFromText ("{6bb2c332-0137-4820-b137-4701b390e512}")); }},
        {"String", [] { return new Boxed::String ("Main"); }},
        {"DateTime", [when] { return new Boxed::DateTime (when); }},
        {"FileType", [] { return new Boxed::FileType (FileType ("Preset", "preset", "text/xml", "PRST")); }},
        {"StringDictionary", stringDictionary},
        {"CStringDictionary", cStringDictionary},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Object> original (c.make ());
        AutoPtr<Object> copy (stateRoundTrip (*original));
        ASSERT_NE (copy.get (), nullptr);
        // A distinct object proves the copy was made anew and not handed back. equals then checks
        // that it carries the same value.
        EXPECT_NE (copy.get (), original.get ());
        EXPECT_TRUE (copy->isClass (original->myClass ()));
        EXPECT_TRUE (copy->equals (*original));
    }
}

TEST (StateRoundTrip, PersistentAttributesKeepIdsValuesAndObjects)
{
    AutoPtr<PersistentAttributes> list (new PersistentAttributes);
    // The ids are written in this order, and the loop below expects them back in the same order.
    list->setAttribute ("Package:ID", Variant (String ("com.orvantix.yvm"), true), 0);
    list->setAttribute ("gain", Variant (0.5), 0);
    list->setAttribute ("count", Variant (int64 (3)), 0);
    // kAdopt hands the new string's reference to the list.
    list->setAttribute ("name", Variant ((new Boxed::String ("Main"))->asUnknown ()), IAttributeList::kAdopt);

    AutoPtr<Object> copy (stateRoundTrip (*list));
    ASSERT_NE (copy.get (), nullptr);
    ASSERT_TRUE (copy->isClass (PersistentAttributes::metaClass));
    auto& loaded = static_cast<PersistentAttributes&> (*copy);
    ASSERT_EQ (loaded.count (), 4);
    const char* ids[] = {"Package:ID", "gain", "count", "name"};
    for (int32 i = 0; i < 4; i++)
    {
        MutableCString id;
        loaded.getIDAt (id, i);
        EXPECT_STREQ (id.str (), ids[i]);
    }
    String text;
    EXPECT_TRUE (loaded.getString ("Package:ID", text));
    EXPECT_EQ (text, "com.orvantix.yvm");
    Variant value;
    loaded.getAttribute (value, "gain");
    EXPECT_EQ (value.getFloat (), 0.5);
    auto* name = loaded.getObject<Boxed::String> ("name");
    ASSERT_NE (name, nullptr);
    // The loaded string is a new object, not the one the original list holds.
    EXPECT_NE (name, list->getObject<Boxed::String> ("name"));
    EXPECT_EQ (name->getText (), "Main");
}

TEST (StateRoundTrip, NestedListsComeBackEntryForEntry)
{
    AutoPtr<Attributes> inner (new Attributes);
    inner->setAttribute ("level", Variant (int64 (2)), 0);
    inner->queueAttribute ("items", Variant ((new Boxed::String ("a"))->asUnknown ()), IAttributeList::kAdopt);
    inner->queueAttribute ("items", Variant ((new Boxed::String ("b"))->asUnknown ()), IAttributeList::kAdopt);
    AutoPtr<Attributes> outer (new Attributes);
    // inner goes into outer with kShare, so outer holds its own reference to it.
    outer->setAttribute ("inner", Variant (inner->asUnknown ()), IAttributeList::kShare);

    AutoPtr<Object> copy (stateRoundTrip (*outer));
    ASSERT_NE (copy.get (), nullptr);
    auto* loadedInner = static_cast<Attributes&> (*copy).getObject<Attributes> ("inner");
    ASSERT_NE (loadedInner, nullptr);
    // The nested list is rebuilt as well, not shared with the original.
    EXPECT_NE (loadedInner, inner.get ());
    // Queued items come back out in the order they went in, "a" before "b".
    AutoPtr<Boxed::String> first (loadedInner->unqueueObject<Boxed::String> ("items"));
    AutoPtr<Boxed::String> second (loadedInner->unqueueObject<Boxed::String> ("items"));
    ASSERT_TRUE (first && second);
    EXPECT_EQ (first->getText (), "a");
    EXPECT_EQ (second->getText (), "b");
}

} // namespace
} // namespace Tyx
