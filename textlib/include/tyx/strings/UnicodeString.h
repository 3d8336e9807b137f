#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/IString.h"

#include <typeinfo>

namespace Tyx {

/// The library's text object: a growable store of UTF-16 units (allocated with tyx_malloc) behind IString and
/// IFormattedString. A text without a store and a store of length 0 are both the empty text; the store is made
/// by the first operation that needs one. Library-only: other modules reach it through its interfaces.
class UnicodeString : public Unknown, public IString, public IFormattedString, public IUnicodeStringInternal
{
public:
    static constexpr int32 kMaxLength = 0x3fffffff;     ///< longest text; a change that would exceed it is refused

    UnicodeString () = default;
    ~UnicodeString () override;

    UnicodeString (const UnicodeString&) = delete;
    UnicodeString& operator= (const UnicodeString&) = delete;

    /// The library's text behind an IString, or null for null and for a foreign object.
    static UnicodeString* fromString (IString* string)
    {
        // The interface query costs two calls through the table; a text of this very class is known by its type.
        if (string && &typeid (*string) == &typeid (UnicodeString))
            return static_cast<UnicodeString*> (string);
        return queryUnicodeString (string);
    }
    /// A new text (count 1) with a copy of the units, or null when out of memory.
    static UnicodeString* create (const uchar* chars = nullptr, int32 count = 0);

    const uchar* getUnits () const { return store; }    ///< the units (not zero-terminated), null without a store
    int32 getLength () const { return textLength; }     ///< number of units
    bool hasStore () const { return store != nullptr; } ///< a store exists (possibly of length 0)
    int32 getCapacity () const { return capacity; }     ///< units the store holds without growing

    /// Appends units (count >= 0); kOutOfMemory or kInvalidArgument (too long) leaves the text unchanged.
    tresult appendUnits (const uchar* chars, int64 count);
    /// Replaces the range [start, start + count) (already inside the text) by the units.
    tresult replaceRange (int32 start, int32 count, const uchar* chars, int64 newCount);
    /// Makes sure the store holds at least `units` units; false when that is refused or fails.
    bool reserve (int64 units);
    /// Room for `count` more units after the text, or null when that is refused or fails; the units written
    /// there become part of the text with commitAppend.
    uchar* appendSpace (int64 count);
    /// Makes `count` units written into the appendSpace part of the text.
    void commitAppend (int32 count);
    /// Empties the text and frees its store.
    void dropStore ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnicodeStringInternal
    UnicodeString* getUnicodeString () override { return this; }

    // IString
    bool isEmpty () const override;
    int32 length () const override;
    uchar charAt (int32 index) const override;
    tresult getChars (CharBuffer& buffer) const override;
    tresult releaseChars (CharBuffer& buffer) const override;
    tresult copyTo (uchar* buffer, int32 size) const override;
    tresult toCString (int32 encoding, char* buffer, int32 size) const override;
    tresult toPascalString (int32 encoding, uint8* buffer, int32 size) const override;
    int32 compare (IString* other, int32 flags) const override;
    int32 index (IString* other, int32 flags) const override;
    IString* subString (int32 start, int32 count) const override;
    IStringTokenizer* tokenize (IString* delimiters) const override;
    IString* clone () const override;
    IString* getPlatformString () const override;
    void releasePlatformString (IString* platformString) const override;
    void* getTextCache () const override;
    uint32 hashCode () const override;
    tresult assign (const uchar* chars, int32 count) override;
    tresult appendCString (int32 encoding, const char* text, int32 count) override;
    tresult appendPascalString (int32 encoding, const uint8* text) override;
    tresult appendChars (const uchar* chars, int32 count) override;
    tresult append (IString* other) override;
    tresult appendRepeated (IString* other, int32 count) override;
    tresult appendPlatformString (IString* platformString) override;
    tresult insert (int32 index, IString* other) override;
    tresult remove (int32 index, int32 count) override;
    tresult truncate (int32 length) override;
    tresult trimWhitespace () override;
    tresult toUppercase () override;
    tresult toLowercase () override;
    tresult capitalize () override;
    int32 replace (IString* search, IString* replacement, int32 flags) override;

    // IFormattedString (StringFormat.cpp)
    tresult scanFloat (double& value) const override;
    tresult scanInt (int64& value) const override;
    tresult scanHex (int64& value) const override;
    int32 scanFormat (IString* format, Variant* values, int32 count) const override;
    tresult appendInt (int64 value, int32 width) override;
    tresult appendHex (int64 value, int32 width) override;
    tresult appendFloat (double value, int32 decimals) override;
    tresult appendFormat (IString* format, const Variant* values, int32 count) override;

private:
    uchar* store = nullptr;     ///< owned; null until a text is stored
    int32 textLength = 0;
    int32 capacity = 0;

    /// fromString for a text of another class (or null): asks for IUnicodeStringInternal.
    static UnicodeString* queryUnicodeString (IString* string);
    /// The position of the first (last with kBackwards) occurrence of units in this text at or after
    /// (before) `from`, and the length of the matched range (which differs with case folding), or -1.
    int32 find (const uchar* units, int32 count, int32 flags, int32 from, int32* matchLength) const;
    /// Replaces the text by a case mapping of it; `mapping` is one of ICU's u_strTo... forms.
    template <class Mapping>
    tresult mapCase (Mapping mapping);
};

/// The 32-bit hash of UTF-16 units: h = unit + h * 65599, wrapping; 0 for no units.
uint32 hashUnits (const uchar* units, int32 count);

} // namespace Tyx
