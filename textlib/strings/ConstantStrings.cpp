// The interned constants: one table of Strings and one of 8-bit texts, each behind its own lock, so any
// thread may intern at any time, static initialisers before main included.

#include "module/ModuleSingletons.h"
#include "strings/StringTable.h"
#include "tyx/TextLib.h"
#include "tyx/threading/SyncObject.h"

#include <new>

namespace Tyx {

namespace {

using Threading::CriticalSection;
using Threading::ScopedCriticalSection;

/// An object made on first use and never destroyed: static destructors that run after ours (in the
/// program and in other modules) may still intern texts or copy a fallback.
template <class T, int Tag>
T& immortal ()
{
    alignas (T) static unsigned char storage[sizeof (T)];
    static T* object = new (storage) T;
    return *object;
}

CriticalSection& constantStringLock () { return immortal<CriticalSection, 0> (); }
CriticalSection& constantCStringLock () { return immortal<CriticalSection, 1> (); }

/// The table in a module singleton slot, made (2500 buckets) when the slot is empty. Call under its lock.
StringTable* tableIn (Module::Singleton which)
{
    IUnknown*& slot = Module::singletonSlot (which);
    if (!slot)
    {
        StringTable* table = StringTable::create (StringTable::kDefaultBuckets);
        if (!table)
            return nullptr;
        slot = static_cast<Unknown*> (table);
    }
    return static_cast<StringTable*> (static_cast<Unknown*> (slot));
}

/// A String of its own (not the shared empty string) holding an ASCII text.
String makePrivateText (const char* text)
{
    String result;
    if (IString* fresh = GetEmptyString () ? GetEmptyString ()->clone () : nullptr)
    {
        result = String (fresh);
        fresh->release ();
    }
    result.appendCString (Encoding::kASCII, text, -1);
    return result;
}

} // namespace
} // namespace Tyx

using namespace Tyx;

const String& GetConstantString (const char* text)
{
    if (!text)
        text = "";
    ScopedCriticalSection guard (constantStringLock ());
    StringTable* table = tableIn (Module::Singleton::ConstantStrings);
    if (!table)
        return immortal<String, 0> ();      // out of memory: the empty text rather than nothing

    if (StringEntry* found = table->lookup (text))
        return static_cast<UnicodeStringEntry*> (found)->value;

    auto* entry = new UnicodeStringEntry (text, StringEntry::kCopyKey, makePrivateText (text));
    if (!entry || !entry->hasKey () || !table->insert (entry))
    {
        delete entry;
        return immortal<String, 0> ();
    }
    return entry->value;
}

const CString& GetConstantCString (const char* text)
{
    if (!text)
        text = "";
    ScopedCriticalSection guard (constantCStringLock ());
    StringTable* table = tableIn (Module::Singleton::ConstantCStrings);
    if (!table)
        return CString::kEmpty;

    if (StringEntry* found = table->lookup (text))
        return static_cast<CStringEntry*> (found)->value;

    MutableCString value (text);
    if (*text && value.isEmpty ())
        return CString::kEmpty;             // the copy ran out of memory
    auto* entry = new CStringEntry (value);
    if (!entry || !table->insert (entry))
    {
        delete entry;
        return CString::kEmpty;
    }
    return entry->value;
}
