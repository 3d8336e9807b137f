#pragma once

// Library-internal: the markup level of the writer family.

#include "tyx/strings/CString.h"
#include "writers/TextWriter.h"
#include "xml/MarkupEncoder.h"

namespace Tyx {

/// Text lines escaped with a markup encoder. I is IMarkupWriter or an interface derived from it.
template <class I>
class MarkupWriterT : public TextWriterT<I>
{
public:
    explicit MarkupWriterT (MarkupEncoder* encoder) : encoder (encoder) {}     ///< takes the encoder's reference

    bool isValid () const override { return encoder != nullptr; }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMarkupWriter> (this, iid, object))
            return kResultOk;
        return TextWriterT<I>::queryInterface (iid, object);
    }

    // ITextWriter
    tresult writeLine (const String& text) override
    {
        if (!this->streamer)
            return kUnexpected;
        return this->result (this->beginLine () && putEncoded (text, false) && this->endLine ());
    }

    // IMarkupWriter
    tresult writeRaw (const String& text, bool lineEnd) override
    {
        if (!this->streamer)
            return kUnexpected;
        return this->result (this->put (text) && (!lineEnd || this->endLine ()));
    }

    tresult encode (String& result, const String& text) override
    {
        result = encoder->encode (text);
        return kResultOk;
    }

    tresult encodeToCString (MutableCString& result, const String& text) override
    {
        result = encoder->encodeToCString (text);
        return kResultOk;
    }

    tresult decode (String& result, const String& text) override
    {
        result = encoder->decode (text);
        return kResultOk;
    }

protected:
    AutoPtr<MarkupEncoder> encoder;

    /// The text escaped with the encoder (for an attribute value when asked), put into the line.
    bool putEncoded (const String& text, bool attribute)
    {
        const int32 written = encoder->writeEncoded (*this->streamer, text, attribute);
        this->lineLength += written > 0 ? written : 0;
        return written >= 0;
    }
};

} // namespace Tyx
