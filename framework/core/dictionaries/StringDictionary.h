#pragma once

#include "core/objects/Object.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/xml/IStringDictionary.h"

namespace Tyx {

namespace Detail {

/// What the dictionary objects answer for a missing entry when they have no dictionary.
inline const String& emptyDictionaryText (const String*)
{
    static const String text;
    return text;
}

inline const CString& emptyDictionaryText (const CString*)
{
    return CString::kEmpty;
}

/// The part both dictionary objects share: a framework object around one of the text library's string
/// dictionaries, to which every dictionary operation is forwarded unchanged. Without a dictionary (memory ran
/// out when the object was made) it reads as empty and refuses entries.
template <class Interface, class K>
class DictionaryObject : public Object, public Interface
{
public:
    using Dictionary = IStringDictionaryT<K>;
    using OtherDictionary = typename Dictionary::OtherDictionary;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<Interface> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IStringDictionaryT (forwarded)
    bool isCaseSensitive () const override { return inner ? inner->isCaseSensitive () : true; }
    void setCaseSensitive (bool state) override { if (inner) inner->setCaseSensitive (state); }
    int32 count () const override { return inner ? inner->count () : 0; }
    const K& keyAt (int32 index) const override { return inner ? inner->keyAt (index) : empty (); }
    const K& valueAt (int32 index) const override { return inner ? inner->valueAt (index) : empty (); }
    const K& lookup (const K& key) const override { return inner ? inner->lookup (key) : empty (); }
    tresult set (const K& key, const K& value) override { return inner ? inner->set (key, value) : kOutOfMemory; }
    tresult append (const K& key, const K& value) override
    {
        return inner ? inner->append (key, value) : kOutOfMemory;
    }
    void remove (const K& key) override { if (inner) inner->remove (key); }
    void removeAll () override { if (inner) inner->removeAll (); }
    tresult copyFrom (const Dictionary& other) override { return inner ? inner->copyFrom (other) : kOutOfMemory; }
    tresult convert (OtherDictionary& target, int32 encoding) const override
    {
        return inner ? inner->convert (target, encoding) : kOutOfMemory;
    }

    Interface* getDictionary () const { return inner; }            ///< the wrapped dictionary; borrowed

protected:
    explicit DictionaryObject (Interface* adopted) : inner (adopted) {}     ///< takes over the reference

    /// Equal counts and, at every index, keys and values equal by the comparison.
    bool sameEntries (const Dictionary& other, bool (*same) (const K&, const K&)) const
    {
        const int32 n = count ();
        if (n != other.count ())
            return false;
        for (int32 i = 0; i < n; i++)
            if (!same (keyAt (i), other.keyAt (i)) || !same (valueAt (i), other.valueAt (i)))
                return false;
        return true;
    }

    static const K& empty () { return emptyDictionaryText (static_cast<const K*> (nullptr)); }

    AutoPtr<Interface> inner;
};

} // namespace Detail

/// A dictionary of Unicode texts as a framework object: compared, cloned, created by name and archived as a
/// queue of Associations under the empty id. Keys are case-sensitive unless switched; the flag is not archived.
class StringDictionary : public Detail::DictionaryObject<IStringDictionary, String>
{
    TYX_DECLARE_CLASS (StringDictionary, Object)

public:
    StringDictionary ();                                            ///< empty and case-sensitive
    StringDictionary (const StringDictionary& other);               ///< a copy of the entries, case-sensitive

    /// Another StringDictionary (or derived) with the same pairs in the same order, letter case significant.
    bool equals (const Object& other) const override;
    Object* clone () const override;                                ///< the entries; case-sensitive
    bool save (const Storage& storage) const override;              ///< one Association per entry, in order
    bool load (const Storage& storage) override;                    ///< the queued Associations, appended
};

/// A dictionary of 8-bit texts as a framework object, like StringDictionary. Texts are archived as UTF-8,
/// so whatever bytes they hold come back unchanged.
class CStringDictionary : public Detail::DictionaryObject<ICStringDictionary, CString>
{
    TYX_DECLARE_CLASS (CStringDictionary, Object)

public:
    CStringDictionary ();                                           ///< empty and case-sensitive
    CStringDictionary (const CStringDictionary& other);             ///< a copy of the entries, case-sensitive

    /// Another CStringDictionary (or derived) with the same pairs in the same order, compared byte for byte.
    bool equals (const Object& other) const override;
    Object* clone () const override;                                ///< the entries; case-sensitive
    bool save (const Storage& storage) const override;              ///< one Association per entry, in order
    bool load (const Storage& storage) override;                    ///< the queued Associations, appended
};

} // namespace Tyx
