#pragma once

// Library-internal: the string dictionaries that CreateStringDictionary and CreateCStringDictionary make.
// The XML parser builds one on the stack for every start tag.

#include "tyx/base/Unknown.h"
#include "tyx/xml/IStringDictionary.h"
#include "xml/TextDictionary.h"

namespace Tyx {

/// A dictionary object over a TextDictionary: I is the interface, S the stored text, K the key type.
template <class I, class S, class K>
class StringDictionaryObject : public Unknown, public I
{
public:
    using Base = IStringDictionaryT<K>;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<I> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStringDictionaryT
    bool isCaseSensitive () const override { return dictionary.caseSensitive; }
    void setCaseSensitive (bool state) override { dictionary.caseSensitive = state; }
    int32 count () const override { return dictionary.count (); }
    const K& keyAt (int32 index) const override { return dictionary.keyAt (index); }
    const K& valueAt (int32 index) const override { return dictionary.valueAt (index); }
    const K& lookup (const K& key) const override { return dictionary.lookup (key); }
    tresult set (const K& key, const K& value) override { return dictionary.set (key, value); }
    tresult append (const K& key, const K& value) override { return dictionary.append (key, value); }
    void remove (const K& key) override { dictionary.remove (key); }
    void removeAll () override { dictionary.removeAll (); }

    tresult copyFrom (const Base& other) override
    {
        if (&other == this)
            return kResultOk;
        dictionary.removeAll ();
        const int32 total = other.count ();
        for (int32 i = 0; i < total; i++)
            if (tresult result = dictionary.append (other.keyAt (i), other.valueAt (i)); result != kResultOk)
                return result;
        return kResultOk;
    }

protected:
    TextDictionary<S, K> dictionary;
};

/// The Unicode dictionary: XML attributes, URL parameters.
class XmlStringDictionary : public StringDictionaryObject<IStringDictionary, String, String>
{
public:
    XmlStringDictionary () = default;
    XmlStringDictionary (const IStringDictionary& other) { copyFrom (other); }  ///< case-sensitive copy

    tresult convert (ICStringDictionary& target, int32 encoding) const override;
};

/// The 8-bit dictionary.
class XmlCStringDictionary : public StringDictionaryObject<ICStringDictionary, MutableCString, CString>
{
public:
    XmlCStringDictionary () = default;
    XmlCStringDictionary (const ICStringDictionary& other) { copyFrom (other); }   ///< case-sensitive copy

    tresult convert (IStringDictionary& target, int32 encoding) const override;
};

} // namespace Tyx
