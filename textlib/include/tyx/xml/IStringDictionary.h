#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
class CString;
class IStringDictionary;
class ICStringDictionary;

template <class K>
struct StringDictionaryTraits;

template <>
struct StringDictionaryTraits<String>
{
    using Other = ICStringDictionary;   ///< what `convert` fills from a Unicode dictionary
};

template <>
struct StringDictionaryTraits<CString>
{
    using Other = IStringDictionary;    ///< what `convert` fills from an 8-bit dictionary
};

/// An ordered list of key/value pairs (keys may repeat) with an optional case-insensitive key comparison.
/// Meant for short lists: every search is linear from the first entry.
template <class K>
class IStringDictionaryT : public IUnknown
{
public:
    using OtherDictionary = typename StringDictionaryTraits<K>::Other;

    virtual bool isCaseSensitive () const = 0;                      ///< true unless switched off
    virtual void setCaseSensitive (bool state) = 0;                 ///< how keys compare from now on
    virtual int32 count () const = 0;                               ///< the number of entries
    virtual const K& keyAt (int32 index) const = 0;                 ///< the key, or the empty text outside the list
    virtual const K& valueAt (int32 index) const = 0;               ///< the value, or the empty text outside the list
    virtual const K& lookup (const K& key) const = 0;               ///< the first equal key's value, or the empty text
    /// Gives the first entry with an equal key the value (its stored key stays), else appends a new entry.
    /// kOutOfMemory leaves the dictionary as it was.
    virtual tresult set (const K& key, const K& value) = 0;
    /// Appends an entry even when the key is present; kOutOfMemory leaves the dictionary as it was.
    virtual tresult append (const K& key, const K& value) = 0;
    virtual void remove (const K& key) = 0;                         ///< the first entry with an equal key, if any
    virtual void removeAll () = 0;                                  ///< every entry and the entry storage
    /// Replaces the entries by those of the other, in order; the case-sensitivity flag is not copied.
    virtual tresult copyFrom (const IStringDictionaryT& other) = 0;
    /// Replaces the target's entries by these, keys and values converted with the four-character encoding;
    /// the target keeps its case-sensitivity flag.
    virtual tresult convert (OtherDictionary& target, int32 encoding) const = 0;
};

/// A dictionary of UTF-16 texts: XML attributes, URL parameters.
class IStringDictionary : public IStringDictionaryT<String>
{
public:
    static constexpr UIDBytes iid = uidFromText ("{ea3b3f22-9f08-45d2-a780-4b0bf61e0787}");
};

/// A dictionary of 8-bit texts.
class ICStringDictionary : public IStringDictionaryT<CString>
{
public:
    static constexpr UIDBytes iid = uidFromText ("{f60d4b7b-5ff3-4213-8bdf-d9656064b892}");
};

} // namespace Tyx
