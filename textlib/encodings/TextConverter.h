#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/transform/IDataTransformer.h"

struct UConverter;

namespace Tyx {

/// Converts the bytes of one four-character encoding into the bytes of another.
class TextConverter : public Unknown, public IDataTransformer
{
public:
    TextConverter (int32 sourceEncoding, int32 targetEncoding);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDataTransformer
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override;
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;   ///< converts nothing
    void close () override;

    /// The preferred buffer size for text in an encoding: a few characters' worth.
    static int32 bufferSizeFor (int32 encoding);

protected:
    int32 sourceEncoding;
    int32 targetEncoding;
};

/// A converter over the platform's converters (ICU): source bytes to UTF-16 and on to target bytes; code page
/// 437 goes through the library's own table (DosLatinUS) on either side. A byte sequence that is invalid in
/// the source, or a character the target cannot hold, ends the call with kResultFailed; nothing is replaced
/// or skipped. The consumed count then covers exactly the bytes whose text reached the output, so a caller
/// can tell where the conversion stopped and go on after the offending bytes.
class NativeTextConverter : public TextConverter
{
public:
    NativeTextConverter (int32 sourceEncoding, int32 targetEncoding);
    ~NativeTextConverter () override;

    // IDataTransformer
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

    /// False when the pair cannot be converted.
    bool hasConverter () const { return (source || sourceIsTable) && (target || targetIsTable); }

private:
    static constexpr int32 kPivotSize = 512;   ///< UTF-16 units between the two sides
    static constexpr int32 kUntrackedLeast = 16; ///< the least room, in units, worth a step without offsets

    /// How one step of a side ended.
    enum class Step
    {
        kDone,          ///< took what it could; more input or room is needed to go on
        kFailed         ///< stopped at an invalid sequence or an unmappable character
    };

    void reset ();
    /// Decodes at most `budget` source bytes from `in` into the pivot after its last unit, with the input
    /// offset of each unit when `tracked` (-1 for a character whose bytes began before this call). On
    /// failure, `failedAt` is the input offset of the invalid bytes.
    Step decode (const char*& in, const char* inLimit, const char* inputStart, int32 budget, bool flush,
                 bool tracked, int32& failedAt);
    /// Encodes pivot units from the first one not taken yet into `out`. On failure, `failedUnit` is the pivot
    /// index of the character that the target cannot hold.
    Step encode (char*& out, char* outLimit, bool flush, int32& failedUnit);

    UConverter* source = nullptr;
    UConverter* target = nullptr;
    bool sourceIsTable = false;         ///< code page 437 on the source side: the table, not ICU
    bool targetIsTable = false;
    /// The most bytes the target writes for one pivot unit when it can write every unit (a Unicode form),
    /// else 0.
    int32 bytesPerUnit = 0;
    char16_t pivot[kPivotSize] = {};
    int32 offsets[kPivotSize] = {};          ///< input offset of each pivot unit's character in the current call
    int32 pivotStart = 0;               ///< the first unit that the target side has not taken yet
    int32 pivotEnd = 0;                 ///< the end of what the source side has put into the pivot
};

} // namespace Tyx
