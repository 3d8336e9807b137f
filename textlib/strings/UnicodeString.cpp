/*
 * Implements the library's changeable UTF-16 text: a store of units from tyx_malloc with a
 * capacity and a length, grown by doubling in reserve. Appends and edits funnel into appendUnits
 * and replaceRange, which copy units lying in the store itself before the store can move. Case
 * mapping and replace build a fresh block and swap it in. Case-insensitive search and comparison
 * use ICU's full case folding, and FoldedText records where each folded unit came from so matches
 * map back to source positions. The shared empty text lives in a module singleton slot.
 */
#include "tyx/strings/UnicodeString.h"
#include "tyx/strings/TokenList.h"
#include "tyx/TextLib.h"

#include "module/ModuleSingletons.h"
#include "strings/EncodingConversion.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <bit>
#include <cstring>
#include <new>

namespace Tyx {

namespace {

// A first store of 64 bytes: most names and messages built by appending fit it without a second allocation.
constexpr int32 kMinimumCapacity = 32;

/// A block of units from tyx_malloc, freed with the holder.
class UnitBlock
{
public:
    explicit UnitBlock (int64 count)
    {
        // A zero count still allocates one unit, so get is non-null on success. A negative count,
        // or one above kMaxLength, gives null, which callers report as out of memory.
        if (count >= 0 && count <= UnicodeString::kMaxLength)
            units = static_cast<uchar*> (tyx_malloc (static_cast<uint32> ((count > 0 ? count : 1) * 2)));
    }
    ~UnitBlock () { tyx_free (units); }
    UnitBlock (const UnitBlock&) = delete;
    UnitBlock& operator= (const UnitBlock&) = delete;

    uchar* get () const { return units; }
    // Hands the block over, so the destructor frees nothing.
    uchar* release () { uchar* u = units; units = nullptr; return u; }

private:
    uchar* units = nullptr;
};

/// Clamps the range [start, start + count) (count < 0: to the end) to [0, length).
void clampRange (int32 length, int32 start, int32 count, int32& first, int32& end)
{
    // Done in int64 so start + count cannot overflow. Example: length 10, start 8, count 5 gives
    // [8, 10); start -3, count 5 gives [0, 2).
    int64 s = start;
    int64 e = count < 0 ? length : s + count;
    first = static_cast<int32> (s < 0 ? 0 : (s > length ? length : s));
    end = static_cast<int32> (e < first ? first : (e > length ? length : e));
}

/// The full case folding of a text with, for each folded unit, where its character starts in the text.
/// Matches in the folded text count only when they begin and end on character boundaries.
class FoldedText
{
public:
    FoldedText () = default;
    ~FoldedText ()
    {
        tyx_free (units);
        tyx_free (origin);
    }
    FoldedText (const FoldedText&) = delete;
    FoldedText& operator= (const FoldedText&) = delete;

    /// Folds the units; false when out of memory.
    bool fold (const uchar* text, int32 count, bool withOrigin)
    {
        // Kept for sourceEnd, which needs the source length for a match that reaches the end of
        // the text.
        sourceLength = count;
        // Full case folding turns one character into at most three.
        int64 room = static_cast<int64> (count) * 3 + 1;
        // The origin array takes room * 4 bytes, which must fit tyx_malloc's 32-bit size.
        if (room * 4 > 0xffffffffLL)
            return false;
        units = static_cast<uchar*> (tyx_malloc (static_cast<uint32> (room * 2)));
        if (withOrigin)
            origin = static_cast<int32*> (tyx_malloc (static_cast<uint32> (room * 4)));
        if (!units || (withOrigin && !origin))
            return false;
        int32 i = 0;
        while (i < count)
        {
            int32 start = i;
            uchar unit = text[i];
            int32 n = 0;
            uchar folded[8];
            // For ASCII, lowering A-Z is the full case folding, so ICU is skipped.
            if (unit < 0x80)
            {
                folded[0] = unit >= 'A' && unit <= 'Z' ? static_cast<uchar> (unit + 32) : unit;
                n = 1;
                i++;
            }
            else
            {
                UChar32 c;
                // Reads a whole surrogate pair as one character and moves i past it.
                U16_NEXT (text, i, count, c);
                UChar source[2];
                int32 sourceLength = 0;
                U16_APPEND_UNSAFE (source, sourceLength, c);
                UErrorCode status = U_ZERO_ERROR;
                n = u_strFoldCase (reinterpret_cast<UChar*> (folded), 8, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
                // If folding fails or gives an unexpected size, the character is kept unfolded.
                if (U_FAILURE (status) || n <= 0 || n > 8)
                {
                    std::memcpy (folded, source, static_cast<size_t> (sourceLength) * 2);
                    n = sourceLength;
                }
            }
            for (int32 k = 0; k < n; k++)
            {
                // Every unit folded from one character records where that character starts.
                // Example: "ß" at index 4 folds to "ss" with origins 4 and 4.
                units[length] = folded[k];
                if (origin)
                    origin[length] = start;
                length++;
            }
        }
        return true;
    }

    /// Forward or backward search of `pattern` in the folded text starting from source position `from`;
    /// answers the source position and the source length of the match, or -1.
    int32 find (const FoldedText& pattern, bool backwards, int32 from, int32& matchLength) const
    {
        const int32 m = pattern.length;
        if (m == 0 || m > length)
            return -1;
        // A match may not begin or end inside one character's folding. Example: the pattern "s"
        // fails at both units of the "ss" that came from "ß".
        auto matchesAt = [&] (int32 k) {
            if (k > 0 && origin[k] == origin[k - 1])
                return false;
            if (k + m < length && origin[k + m] == origin[k + m - 1])
                return false;
            return std::memcmp (units + k, pattern.units, static_cast<size_t> (m) * 2) == 0;
        };
        // The source index just past the match: the origin of the next folded unit, or the source
        // length at the end.
        auto sourceEnd = [&] (int32 k) { return k + m < length ? origin[k + m] : sourceLength; };
        if (!backwards)
        {
            // The first match whose source start is at or after from.
            for (int32 k = 0; k + m <= length; k++)
                if (origin[k] >= from && matchesAt (k))
                {
                    // The source length can differ from the pattern's length. Example: "SS"
                    // matches a text "ß" with match length 1.
                    matchLength = sourceEnd (k) - origin[k];
                    return origin[k];
                }
        }
        else
        {
            // Backwards: the last match ending at or before from.
            for (int32 k = length - m; k >= 0; k--)
                if (sourceEnd (k) <= from && matchesAt (k))
                {
                    matchLength = sourceEnd (k) - origin[k];
                    return origin[k];
                }
        }
        return -1;
    }

    int32 getLength () const { return length; }

private:
    uchar* units = nullptr;
    int32* origin = nullptr;
    int32 length = 0;
    int32 sourceLength = 0;
};

/// Case-sensitive search of a pattern in a text from `from` (forwards: at or after; backwards: ending at or
/// before), by code units.
int32 findUnits (const uchar* text, int32 length, const uchar* pattern, int32 m, bool backwards, int32 from)
{
    if (m == 0 || m > length)
        return -1;
    if (!backwards)
    {
        const uchar first = pattern[0];
        // Forwards starts at from, or at 0 when from is negative. A from past the end finds
        // nothing.
        for (int32 k = from < 0 ? 0 : from; k + m <= length; k++)
            if (text[k] == first && std::memcmp (text + k, pattern, static_cast<size_t> (m) * 2) == 0)
                return k;
    }
    else
    {
        // Backwards, the match must end at or before from, capped at the length. A from below the
        // pattern length finds nothing.
        int32 k = (from > length ? length : from) - m;
        for (; k >= 0; k--)
            if (std::memcmp (text + k, pattern, static_cast<size_t> (m) * 2) == 0)
                return k;
    }
    return -1;
}

/// Copies units between ranges that do not overlap. Most appends are a few units (markup, separators): up to
/// eight go as two moves of a fixed size that overlap in the middle, rather than through a call of memcpy.
void copyUnits (uchar* to, const uchar* from, int64 count)
{
    // Loads the first kUnits and the last kUnits units, then stores both. Example: count 6 with
    // uint64 moves units 0 to 3 and 2 to 5, writing units 2 and 3 twice with the same values.
    auto twoMoves = [&] (auto word) {
        constexpr int64 kUnits = sizeof (word) / 2;
        decltype (word) last;
        std::memcpy (&word, from, sizeof (word));
        std::memcpy (&last, from + count - kUnits, sizeof (last));
        std::memcpy (to, &word, sizeof (word));
        std::memcpy (to + count - kUnits, &last, sizeof (last));
    };
    if (count > 8)
        std::memcpy (to, from, static_cast<size_t> (count) * 2);
    else if (count >= 4)
        twoMoves (uint64 ());
    else if (count >= 2)
        twoMoves (uint32 ());
    else if (count == 1)
        to[0] = from[0];
}

/// Comparisons pass over blocks of this many equal units without a branch per unit (the compiler runs them in
/// vector registers); the first block that differs goes unit by unit.
constexpr int32 kCompareBlock = 8;

int32 sign (int32 value)
{
    // u_strCaseCompare answers any int; callers get -1, 0 or 1.
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

/// The shared empty string when even it cannot be allocated: static storage that nobody frees.
UnicodeString* fallbackEmptyString ()
{
    // Placement new in static storage: the object is never destroyed and never freed.
    alignas (UnicodeString) static unsigned char storage[sizeof (UnicodeString)];
    static UnicodeString* empty = new (storage) UnicodeString;
    return empty;
}

} // namespace

uint32 hashUnits (const uchar* units, int32 count)
{
    // h = unit + h * 65599, wrapping modulo 2^32. An empty text hashes to 0, and "ab" to 98 + 97 *
    // 65599 = 6363201.
    uint32 h = 0;
    for (int32 i = 0; i < count; i++)
        h = static_cast<uint32> (units[i]) + h * 65599u;
    return h;
}

//------------------------------------------------------------------------------------------------------------
// store

UnicodeString::~UnicodeString ()
{
    tyx_free (store);
}

UnicodeString* UnicodeString::queryUnicodeString (IString* string)
{
    if (!string)
        return nullptr;
    void* internal = nullptr;
    // Answered without a reference: nothing to release.
    if (string->queryInterface (IUnicodeStringInternal::iid, &internal) != kResultOk || !internal)
        return nullptr;
    // The pointer answered is valid only while string is alive.
    return static_cast<IUnicodeStringInternal*> (internal)->getUnicodeString ();
}

UnicodeString* UnicodeString::create (const uchar* chars, int32 count)
{
    auto* string = new UnicodeString;
    if (!string)
        return nullptr;
    // With null chars or a count of zero or less, the result is an empty text with no store.
    if (chars && count > 0 && string->appendUnits (chars, count) != kResultOk)
    {
        string->release ();
        return nullptr;
    }
    return string;
}

bool UnicodeString::reserve (int64 units)
{
    if (units < 0 || units > kMaxLength)
        return false;
    // A null store always allocates, even for 0 units, so reserve(0) on a new text gives it a
    // store of kMinimumCapacity.
    if (store && units <= capacity)
        return true;
    // Doubling keeps a run of appends at a few reallocations, as the standard strings do.
    int64 newCapacity = static_cast<int64> (capacity) * 2;
    if (newCapacity < units)
        newCapacity = units;
    // Example: capacity 40 asked for 41 grows to 80. A first request for 3 units gets 32.
    if (newCapacity < kMinimumCapacity)
        newCapacity = kMinimumCapacity;
    if (newCapacity > kMaxLength)
        newCapacity = kMaxLength;
    void* grown = tyx_realloc (store, static_cast<uint32> (newCapacity * 2));
    // On failure the old store and capacity stay as they were.
    if (!grown)
        return false;
    store = static_cast<uchar*> (grown);
    capacity = static_cast<int32> (newCapacity);
    return true;
}

uchar* UnicodeString::appendSpace (int64 count)
{
    // Callers write up to count units at the returned pointer and then call commitAppend with the
    // number actually written; the length changes only then.
    if (count < 0 || !reserve (static_cast<int64> (textLength) + count))
        return nullptr;
    return store + textLength;
}

void UnicodeString::commitAppend (int32 count)
{
    // A count that would pass the capacity is ignored, leaving the length unchanged.
    if (count > 0 && static_cast<int64> (textLength) + count <= capacity)
        textLength += count;
}

void UnicodeString::dropStore ()
{
    tyx_free (store);
    store = nullptr;
    textLength = 0;
    capacity = 0;
}

tresult UnicodeString::appendUnits (const uchar* chars, int64 count)
{
    // Units from elsewhere go straight behind the text; units of this very store (which may move when it
    // grows) and bad arguments take the careful way.
    if (count == 0)
        return kResultOk;
    // True when the source range overlaps the store's allocation anywhere, including the unused
    // room.
    const bool own = store && chars && chars < store + capacity && chars + count > store;
    // replaceRange checks the arguments and answers kInvalidArgument for a negative count, null
    // units with a positive count, or an overlong result.
    if (own || !chars || count <= 0 || count > kMaxLength - textLength)
        return replaceRange (textLength, 0, chars, count);
    if (!reserve (static_cast<int64> (textLength) + count))
        return kOutOfMemory;
    copyUnits (store + textLength, chars, count);
    textLength += static_cast<int32> (count);
    return kResultOk;
}

tresult UnicodeString::replaceRange (int32 start, int32 count, const uchar* chars, int64 newCount)
{
    // Example: start 3 with count 2 on a text of 4 units fails, since 2 > 4 - 3.
    if (start < 0 || count < 0 || start > textLength || count > textLength - start || newCount < 0 || (!chars && newCount > 0))
        return kInvalidArgument;
    const int64 newLength = static_cast<int64> (textLength) - count + newCount;
    if (newLength > kMaxLength)
        return kInvalidArgument;
    if (count == 0 && newCount == 0)
        return kResultOk;

    // Units that come from this very store (appending a text to itself) are copied before the store moves.
    if (store && chars && newCount > 0 && chars < store + capacity && chars + newCount > store)
    {
        UnitBlock own (newCount);
        if (!own.get ())
            return kOutOfMemory;
        std::memcpy (own.get (), chars, static_cast<size_t> (newCount) * 2);
        // The copy lies outside the store, so the second call goes the ordinary way.
        return replaceRange (start, count, own.get (), newCount);
    }

    if (!reserve (newLength))
        return kOutOfMemory;
    // The units after the replaced range move to their new place before the new units are written.
    // The ranges may overlap, hence memmove.
    const int32 tail = textLength - start - count;
    if (tail > 0 && newCount != count)
        std::memmove (store + start + newCount, store + start + count, static_cast<size_t> (tail) * 2);
    if (newCount > 0)
        std::memcpy (store + start, chars, static_cast<size_t> (newCount) * 2);
    textLength = static_cast<int32> (newLength);
    return kResultOk;
}

tresult UnicodeString::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IString> (this, iid, object))
        return kResultOk;
    if (answerInterface<IFormattedString> (this, iid, object))
        return kResultOk;
    // Answered without retain, which is why queryUnicodeString releases nothing.
    if (iid == IUnicodeStringInternal::iid)
    {
        *object = static_cast<IUnicodeStringInternal*> (this);
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------
// IString: reading

bool UnicodeString::isEmpty () const
{
    return textLength == 0;
}

int32 UnicodeString::length () const
{
    return textLength;
}

uchar UnicodeString::charAt (int32 index) const
{
    // Out of range reads 0.
    return index >= 0 && index < textLength ? store[index] : 0;
}

tresult UnicodeString::getChars (CharBuffer& buffer) const
{
    buffer.chars = nullptr;
    buffer.owned = false;
    // A text with no store answers null chars and kResultOk. Otherwise getChars always copies with
    // a terminating zero, and releaseChars frees that copy.
    if (!store)
        return kResultOk;
    auto* chars = static_cast<uchar*> (tyx_malloc (static_cast<uint32> ((static_cast<int64> (textLength) + 1) * 2)));
    if (!chars)
        return kOutOfMemory;
    std::memcpy (chars, store, static_cast<size_t> (textLength) * 2);
    chars[textLength] = 0;
    buffer.chars = chars;
    buffer.owned = true;
    return kResultOk;
}

tresult UnicodeString::releaseChars (CharBuffer& buffer) const
{
    if (buffer.owned)
        tyx_free (buffer.chars);
    buffer.chars = nullptr;
    buffer.owned = false;
    return kResultOk;
}

tresult UnicodeString::copyTo (uchar* buffer, int32 size) const
{
    if (!buffer || size <= 0)
        return kInvalidArgument;
    // At most size - 1 units are copied and the buffer is always terminated; a longer text is cut
    // without notice.
    int32 n = textLength < size - 1 ? textLength : size - 1;
    if (n > 0)
        std::memcpy (buffer, store, static_cast<size_t> (n) * 2);
    buffer[n] = 0;
    return kResultOk;
}

tresult UnicodeString::toCString (int32 encoding, char* buffer, int32 size) const
{
    if (!EncodingConversion::isByteEncoding (encoding) || !buffer || size <= 0)
        return kInvalidArgument;
    bool complete = false;
    // At most size - 1 bytes are written and buffer[written] terminates them. An incomplete
    // conversion still answers kResultOk.
    int64 written = EncodingConversion::encode (encoding, store, textLength, buffer, size - 1, complete);
    buffer[written] = 0;
    return kResultOk;
}

tresult UnicodeString::toPascalString (int32 encoding, uint8* buffer, int32 size) const
{
    if (!buffer || size <= 0)
        return kInvalidArgument;
    buffer[0] = 0;
    if (textLength == 0)
        return kResultOk;
    // The length byte limits the text to 255 bytes. On an incomplete conversion the length byte
    // stays 0 and kOutOfMemory is returned.
    const int32 room = size - 1 < 255 ? size - 1 : 255;
    bool complete = false;
    int64 written = EncodingConversion::encode (encoding, store, textLength, reinterpret_cast<char*> (buffer + 1), room, complete);
    if (!complete)
        return kOutOfMemory;
    buffer[0] = static_cast<uint8> (written);
    return kResultOk;
}

int32 UnicodeString::compare (IString* other, int32 flags) const
{
    const UnicodeString* that = fromString (other);
    // A foreign IString counts as empty. An empty text sorts before any non-empty one.
    const int32 otherLength = that ? that->textLength : 0;
    if (textLength == 0 || otherLength == 0)
        return textLength == otherLength ? 0 : (textLength == 0 ? -1 : 1);
    const auto* a = reinterpret_cast<const UChar*> (store);
    const auto* b = reinterpret_cast<const UChar*> (that->store);
    if (flags & kIgnoreCase)
    {
        // ASCII letters fold to their lower case; at the first other unit (a character boundary, since
        // everything before it was ASCII) the rest goes to the full case folding.
        auto fold = [] (UChar c) { return c >= 'A' && c <= 'Z' ? static_cast<UChar> (c + 32) : c; };
        const int32 n = textLength < otherLength ? textLength : otherLength;
        int32 i = 0;
        for (; i + kCompareBlock <= n; i += kCompareBlock)
        {
            uint32 units = 0, differences = 0;
            for (int32 k = 0; k < kCompareBlock; k++)
            {
                // Any unit at or above 0x80 in either text makes units at least 0x80 and ends the
                // fast blocks.
                units |= a[i + k] | b[i + k];
                differences |= static_cast<uint32> (fold (a[i + k]) ^ fold (b[i + k]));
            }
            if (units >= 0x80 || differences != 0)
                break;
        }
        // Unit by unit up to the first non-ASCII pair; everything before it is then known to be
        // equal after folding.
        for (; i < n && (a[i] | b[i]) < 0x80; i++)
            if (fold (a[i]) != fold (b[i]))
                return fold (a[i]) < fold (b[i]) ? -1 : 1;
        // Equal up to the shorter length: the shorter text sorts first.
        if (i == n)
            return textLength == otherLength ? 0 : (textLength < otherLength ? -1 : 1);
        UErrorCode status = U_ZERO_ERROR;
        return sign (u_strCaseCompare (a + i, textLength - i, b + i, otherLength - i, U_FOLD_CASE_DEFAULT, &status));
    }
    const int32 n = textLength < otherLength ? textLength : otherLength;
    int32 i = 0;
    if constexpr (std::endian::native == std::endian::little)
    {
        // Four units a word: the lowest differing bits of two words belong to the first differing unit.
        for (; i + 4 <= n; i += 4)
        {
            uint64 x = 0, y = 0;
            std::memcpy (&x, a + i, sizeof (x));
            std::memcpy (&y, b + i, sizeof (y));
            if (x != y)
            {
                // On little endian, unit j of the word occupies bits 16j to 16j + 15. Example: x ^
                // y = 0x0000000100000000 has 32 trailing zeros, giving unit i + 2.
                const int32 k = i + std::countr_zero (x ^ y) / 16;
                return a[k] < b[k] ? -1 : 1;
            }
        }
    }
    for (; i < n; i++)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return textLength == otherLength ? 0 : (textLength < otherLength ? -1 : 1);
}

int32 UnicodeString::find (const uchar* units, int32 count, int32 flags, int32 from, int32* matchLength) const
{
    if (count <= 0 || textLength == 0)
        return -1;
    const bool backwards = (flags & kBackwards) != 0;
    if (!(flags & kIgnoreCase))
    {
        // Case-sensitive matches always span exactly count units.
        if (matchLength)
            *matchLength = count;
        return findUnits (store, textLength, units, count, backwards, from);
    }
    FoldedText text, pattern;
    // A failed folding, which means out of memory, reads as no match.
    if (!text.fold (store, textLength, true) || !pattern.fold (units, count, false))
        return -1;
    int32 length = 0;
    int32 position = text.find (pattern, backwards, from, length);
    if (matchLength)
        *matchLength = length;
    return position;
}

int32 UnicodeString::index (IString* other, int32 flags) const
{
    const UnicodeString* that = fromString (other);
    if (!that || that->textLength == 0)
        return -1;
    // Backwards starts from the end of the text, forwards from its start.
    return find (that->store, that->textLength, flags, (flags & kBackwards) ? textLength : 0, nullptr);
}

IString* UnicodeString::subString (int32 start, int32 count) const
{
    // A text with no store gives null rather than an empty text. A start past the end is clamped
    // and gives an empty text.
    if (!store)
        return nullptr;
    int32 first = 0, end = 0;
    clampRange (textLength, start, count, first, end);
    UnicodeString* result = create (store + first, end - first);
    return result ? static_cast<IString*> (result) : nullptr;
}

IStringTokenizer* UnicodeString::tokenize (IString* delimiters) const
{
    const UnicodeString* separators = fromString (delimiters);
    if (!separators || !separators->store || !store)
        return nullptr;
    auto* list = new TokenList;
    if (!list)
        return nullptr;
    const uchar* delimiterUnits = separators->store;
    const int32 delimiterCount = separators->textLength;
    auto isDelimiter = [&] (uchar unit) {
        for (int32 k = 0; k < delimiterCount; k++)
            if (delimiterUnits[k] == unit)
                return true;
        return false;
    };
    int32 tokenStart = 0;
    // i runs to textLength inclusive, so the last token is emitted at the end without a delimiter
    // after it.
    for (int32 i = 0; i <= textLength; i++)
    {
        const bool atEnd = i == textLength;
        if (!atEnd && !isDelimiter (store[i]))
            continue;
        // Runs of delimiters give no empty tokens. Example: "a,,b" split on "," gives "a" with ','
        // and "b" with 0.
        if (i > tokenStart)
        {
            UnicodeString* token = create (store + tokenStart, i - tokenStart);
            // add already released the token on failure, so only the list is released.
            if (!token || !list->add (token, atEnd ? 0 : store[i]))
            {
                list->release ();
                return nullptr;
            }
        }
        tokenStart = i + 1;
    }
    return list;
}

IString* UnicodeString::clone () const
{
    auto* copy = new UnicodeString;
    if (!copy)
        return nullptr;
    if (store)
    {
        // At least one unit is reserved, so the copy of an empty text that has a store also has
        // one; subString and tokenize treat a missing store differently.
        if (!copy->reserve (textLength > 0 ? textLength : 1))
        {
            copy->release ();
            return nullptr;
        }
        std::memcpy (copy->store, store, static_cast<size_t> (textLength) * 2);
        copy->textLength = textLength;
    }
    return copy;
}

IString* UnicodeString::getPlatformString () const
{
    // Both paths retain the text they answer; releasePlatformString gives that reference back.
    IString* platformString = store ? const_cast<UnicodeString*> (this) : GetEmptyString ();
    platformString->retain ();
    return platformString;
}

void UnicodeString::releasePlatformString (IString* platformString) const
{
    if (platformString)
        platformString->release ();
}

void* UnicodeString::getTextCache () const
{
    return nullptr;
}

uint32 UnicodeString::hashCode () const
{
    return hashUnits (store, textLength);
}

//------------------------------------------------------------------------------------------------------------
// IString: changing

tresult UnicodeString::assign (const uchar* chars, int32 count)
{
    // Assigning a part of this very text: keep a copy of it before the store goes.
    if (store && chars && chars >= store && chars < store + capacity)
    {
        // A negative count means the units end at a zero. The scan also stops at the end of the
        // text.
        int32 n = count;
        if (n < 0)
            for (n = 0; chars + n < store + textLength && chars[n] != 0;)
                n++;
        // A part that would reach past the text is cut at its end.
        if (chars + n > store + textLength)
            n = static_cast<int32> (store + textLength - chars);
        UnitBlock copy (n);
        if (!copy.get ())
            return kOutOfMemory;
        std::memcpy (copy.get (), chars, static_cast<size_t> (n) * 2);
        // The store goes here, which is why the part was copied first.
        dropStore ();
        return appendChars (copy.get (), n);
    }
    // The store is freed even for empty input, so the text ends up with no store.
    dropStore ();
    return appendChars (chars, count);
}

tresult UnicodeString::appendCString (int32 encoding, const char* text, int32 count)
{
    if (!EncodingConversion::isByteEncoding (encoding))
        return kInvalidArgument;
    if (!text || text[0] == 0 || count == 0)
        return kResultOk;
    int64 n = 0;
    // count < 0 reads to the terminator; otherwise the bytes stop at an embedded zero. Example:
    // "ab\0cd" with count 5 appends 2 bytes.
    if (count < 0)
        n = static_cast<int64> (std::strlen (text));
    else if (const void* zero = std::memchr (text, 0, static_cast<size_t> (count)))
        n = static_cast<const char*> (zero) - text;
    else
        n = count;
    tresult result = EncodingConversion::decodeAppend (encoding, text, n, *this);
    // Bytes that do not convert append nothing; only a text that cannot grow is reported.
    return result == kResultFalse ? kResultOk : result;
}

tresult UnicodeString::appendPascalString (int32 encoding, const uint8* text)
{
    if (!text || text[0] == 0)
        return kResultOk;
    // The first byte holds the length of the bytes that follow it.
    tresult result = EncodingConversion::decodeAppend (encoding, reinterpret_cast<const char*> (text + 1), text[0], *this);
    return result == kResultFalse ? kResultOk : result;
}

tresult UnicodeString::appendChars (const uchar* chars, int32 count)
{
    // A first unit of zero appends nothing, even with a positive count. A negative count reads up
    // to the terminator.
    if (!chars || count == 0 || chars[0] == 0)
        return kResultOk;
    int64 n = count;
    if (count < 0)
        for (n = 0; chars[n] != 0;)
            n++;
    return appendUnits (chars, n);
}

tresult UnicodeString::append (IString* other)
{
    const UnicodeString* that = fromString (other);
    if (!that || that->textLength == 0)
        return kResultOk;
    const int32 count = that->textLength;
    // With room in the store the units go straight behind the text, even this text's own (they lie before
    // the room); everything else takes the general way.
    if (count <= capacity - textLength)
    {
        copyUnits (store + textLength, that->store, count);
        textLength += count;
        return kResultOk;
    }
    // Too little room: appendUnits grows the store and copies units of this very text before it
    // moves.
    return appendUnits (that->store, count);
}

tresult UnicodeString::appendRepeated (IString* other, int32 count)
{
    const UnicodeString* that = fromString (other);
    if (count <= 0 || !that || that->textLength == 0)
        return kResultOk;
    const int32 pieceLength = that->textLength;
    // Computed in int64 to avoid overflow. Example: 3 copies of "ab" behind "x" give 7 units.
    const int64 newLength = static_cast<int64> (textLength) + static_cast<int64> (count) * pieceLength;
    if (newLength > kMaxLength)
        return kInvalidArgument;
    if (!reserve (newLength))
        return kOutOfMemory;
    // Read after the store grew: when the other is this text, its first pieceLength units are the piece.
    const uchar* piece = that->store;
    for (int32 i = 0; i < count; i++)
        std::memcpy (store + textLength + static_cast<int64> (i) * pieceLength, piece, static_cast<size_t> (pieceLength) * 2);
    textLength = static_cast<int32> (newLength);
    return kResultOk;
}

tresult UnicodeString::appendPlatformString (IString* platformString)
{
    return append (platformString);
}

tresult UnicodeString::insert (int32 index, IString* other)
{
    const UnicodeString* that = fromString (other);
    if (!that || that->textLength == 0)
        return kResultOk;
    // An index outside the text is clamped to its start or end.
    const int32 at = index < 0 ? 0 : (index > textLength ? textLength : index);
    return replaceRange (at, 0, that->store, that->textLength);
}

tresult UnicodeString::remove (int32 index, int32 count)
{
    if (!store)
        return kResultOk;
    int32 first = 0, end = 0;
    clampRange (textLength, index, count, first, end);
    if (end > first)
        return replaceRange (first, end - first, nullptr, 0);
    return kResultOk;
}

tresult UnicodeString::truncate (int32 newLength)
{
    // Only shortens. A negative length, or one not below the current length, is rejected; the
    // capacity is kept.
    if (newLength < 0 || newLength >= textLength)
        return kInvalidArgument;
    textLength = newLength;
    return kResultOk;
}

tresult UnicodeString::trimWhitespace ()
{
    if (textLength == 0)
        return kResultOk;
    int32 first = 0;
    while (first < textLength && u_isUWhiteSpace (store[first]))
        first++;
    int32 end = textLength;
    while (end > first && u_isUWhiteSpace (store[end - 1]))
        end--;
    // For an all-whitespace text end equals first, and the length becomes 0 without a move.
    if (first > 0 && end > first)
        std::memmove (store, store + first, static_cast<size_t> (end - first) * 2);
    textLength = end - first;
    return kResultOk;
}

template <class Mapping>
tresult UnicodeString::mapCase (Mapping mapping)
{
    if (textLength == 0)
        return kResultOk;
    // Most mappings keep the length; a few characters grow (German sharp s to SS, ligatures).
    int64 room = static_cast<int64> (textLength) + 16;
    // The first attempt uses textLength + 16. On overflow ICU reports the needed size, and the
    // second attempt uses exactly that.
    for (int attempt = 0; attempt < 2; attempt++)
    {
        if (room > kMaxLength)
            return kInvalidArgument;
        UnitBlock mapped (room);
        if (!mapped.get ())
            return kOutOfMemory;
        UErrorCode status = U_ZERO_ERROR;
        int32 n = mapping (reinterpret_cast<UChar*> (mapped.get ()), static_cast<int32> (room),
                           reinterpret_cast<const UChar*> (store), textLength, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR)
        {
            room = n;
            continue;
        }
        if (U_FAILURE (status))
            return kResultFailed;
        tyx_free (store);
        store = mapped.release ();
        // The capacity becomes the size of the block, which can exceed the mapped length n.
        capacity = static_cast<int32> (room > 0 ? room : 1);
        textLength = n;
        return kResultOk;
    }
    return kResultFailed;
}

tresult UnicodeString::toUppercase ()
{
    return mapCase ([] (UChar* dest, int32 room, const UChar* source, int32 length, UErrorCode* status) {
        // The empty locale name gives ICU's root locale rules.
        return u_strToUpper (dest, room, source, length, "", status);
    });
}

tresult UnicodeString::toLowercase ()
{
    return mapCase ([] (UChar* dest, int32 room, const UChar* source, int32 length, UErrorCode* status) {
        return u_strToLower (dest, room, source, length, "", status);
    });
}

tresult UnicodeString::capitalize ()
{
    return mapCase ([] (UChar* dest, int32 room, const UChar* source, int32 length, UErrorCode* status) {
        // A null break iterator makes ICU find word boundaries itself, so each word's first letter
        // is titlecased.
        return u_strToTitle (dest, room, source, length, nullptr, "", status);
    });
}

int32 UnicodeString::replace (IString* search, IString* replacement, int32 flags)
{
    const UnicodeString* pattern = fromString (search);
    const UnicodeString* with = fromString (replacement);
    // Returns the number of replacements. Nothing found, a foreign or empty search text, or failed
    // memory all give 0 and leave the text unchanged.
    if (textLength == 0 || !pattern || pattern->textLength == 0)
        return 0;
    const int32 withLength = with ? with->textLength : 0;
    const bool backwards = (flags & kBackwards) != 0;
    const bool ignoreCase = (flags & kIgnoreCase) != 0;

    // Copies of the pattern and the replacement: either may be this very text.
    UnitBlock patternCopy (pattern->textLength), withCopy (withLength);
    if (!patternCopy.get () || !withCopy.get ())
        return 0;
    const int32 patternLength = pattern->textLength;
    std::memcpy (patternCopy.get (), pattern->store, static_cast<size_t> (patternLength) * 2);
    if (withLength > 0)
        std::memcpy (withCopy.get (), with->store, static_cast<size_t> (withLength) * 2);

    // The matches, non-overlapping, in the order of the search direction.
    FoldedText foldedText, foldedPattern;
    if (ignoreCase && (!foldedText.fold (store, textLength, true) || !foldedPattern.fold (patternCopy.get (), patternLength, false)))
        return 0;
    auto next = [&] (int32 from, int32& length) {
        if (ignoreCase)
            return foldedText.find (foldedPattern, backwards, from, length);
        length = patternLength;
        return findUnits (store, textLength, patternCopy.get (), patternLength, backwards, from);
    };

    int64 found = 0;
    int64 rangeCapacity = 0;
    int32* range = nullptr;     // pairs of (position, length), grown as matches come
    int64 newLength = textLength;
    int32 from = backwards ? textLength : 0;
    for (;;)
    {
        int32 length = 0;
        int32 position = next (from, length);
        if (position < 0)
            break;
        if (found == rangeCapacity)
        {
            // The pairs start at 16 and double; each pair takes 8 bytes, which must fit
            // tyx_realloc's 32-bit size.
            rangeCapacity = rangeCapacity ? rangeCapacity * 2 : 16;
            void* grown = rangeCapacity * 8 <= 0x7fffffff ? tyx_realloc (range, static_cast<uint32> (rangeCapacity * 8)) : nullptr;
            if (!grown)
            {
                tyx_free (range);
                return 0;
            }
            range = static_cast<int32*> (grown);
        }
        range[found * 2] = position;
        range[found * 2 + 1] = length;
        found++;
        newLength += withLength - length;
        // Forwards goes on after the match; backwards the next match must end at or before this
        // one's start. Either way matches never overlap.
        from = backwards ? position : position + (length > 0 ? length : 1);
    }
    if (found == 0 || newLength > kMaxLength)
    {
        tyx_free (range);
        return 0;
    }

    UnitBlock result (newLength);
    if (!result.get ())
    {
        tyx_free (range);
        return 0;
    }
    uchar* out = result.get ();
    int32 read = 0;
    for (int64 k = 0; k < found; k++)
    {
        // Backward matches were stored from the end, so reading them in reverse gives ascending
        // positions.
        const int64 index = backwards ? found - 1 - k : k;
        const int32 position = range[index * 2];
        const int32 length = range[index * 2 + 1];
        // Copies the gap before the match, then the replacement. Example: "a-b" with "-" replaced
        // by "==" gives "a", "==", "b", new length 3 + 2 - 1 = 4.
        std::memcpy (out, store + read, static_cast<size_t> (position - read) * 2);
        out += position - read;
        if (withLength > 0)
            std::memcpy (out, withCopy.get (), static_cast<size_t> (withLength) * 2);
        out += withLength;
        read = position + length;
    }
    std::memcpy (out, store + read, static_cast<size_t> (textLength - read) * 2);
    tyx_free (range);

    tyx_free (store);
    store = result.release ();
    // The new store is exactly the result's length, or 1 unit for an empty result.
    capacity = static_cast<int32> (newLength > 0 ? newLength : 1);
    textLength = static_cast<int32> (newLength);
    return found > 0x7fffffff ? 0x7fffffff : static_cast<int32> (found);
}

} // namespace Tyx

//------------------------------------------------------------------------------------------------------------

Tyx::IString* GetEmptyString ()
{
    using namespace Tyx;
    IUnknown*& slot = Module::singletonSlot (Module::Singleton::EmptyString);
    // Created on the first call and kept in the module's slot; it is never released here.
    if (!slot)
    {
        auto* empty = new UnicodeString;
        if (!empty)
            return fallbackEmptyString ();
        slot = static_cast<Unknown*> (empty);
    }
    return static_cast<UnicodeString*> (static_cast<Unknown*> (slot));
}
