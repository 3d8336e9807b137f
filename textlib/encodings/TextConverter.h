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

/// A converter over the platform's converters (ICU): source bytes to UTF-16 and on to target bytes. A byte
/// sequence that is invalid in the source, or a character the target cannot hold, stops the conversion
/// with kResultFailed; nothing is replaced or skipped.
class NativeTextConverter : public TextConverter
{
public:
    NativeTextConverter (int32 sourceEncoding, int32 targetEncoding);
    ~NativeTextConverter () override;

    // IDataTransformer
    tresult open (int32 inputSize, int32 outputSize) override;
    tresult transform (TransformData& data, int32& consumed, int32& produced) override;

    bool hasConverter () const { return source && target; }   ///< false when the pair cannot be converted

    /// The platform's name of a four-character encoding; 'Syst' and unknown codes are Mac Roman.
    static const char* platformEncodingName (int32 encoding);

private:
    static constexpr int32 kPivotSize = 512;   ///< UTF-16 units between the two converters

    void reset ();

    UConverter* source = nullptr;
    UConverter* target = nullptr;
    char16_t pivot[kPivotSize];
    char16_t* pivotSource = pivot;      ///< the first unit that the target converter has not taken yet
    char16_t* pivotTarget = pivot;      ///< the end of what the source converter has put into the pivot
    bool failed = false;                ///< a conversion error was seen; stays until the next open
};

} // namespace Tyx
