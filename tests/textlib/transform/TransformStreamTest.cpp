/*
 * Tests the stream that puts a data transformer in front of a target or source stream. A writer
 * pushes written bytes through the transformer into the target and flushes it on close or release,
 * while a reader pulls source bytes through it. CopyTransformer copies bytes unchanged, can refuse
 * to open or fail after a set count, and writes one '.' when flushed. That trailer shows whether
 * the flush reached the target or the reader.
 */
#include "transform/TransformStream.h"
#include "textlib/transform/TransformTestSupport.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Test;

namespace {

/// A transformer that copies bytes and can be told to refuse opening or to fail after some bytes.
class CopyTransformer : public Unknown, public AbstractDataTransformer
{
public:
    // Answers IDataTransformer on this object and leaves every other interface id to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IDataTransformer> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Both sizes follow bufferSize, so a test can shrink them.
    tresult getBufferSizes (int32& inputSize, int32& outputSize) override
    {
        inputSize = outputSize = bufferSize;
        return kResultOk;
    }
    tresult open (int32, int32) override { return refuseOpen ? kResultFalse : kResultOk; }
    // Copies min(input, output) bytes, capped at failAfter - total once failAfter is set. For
    // example, with failAfter 10 and 7 bytes already copied, only 3 more are taken. The trailer is
    // written once, on the first flush call with at least one byte of room.
    tresult transform (TransformData& data, int32& consumed, int32& produced) override
    {
        int32 count = std::min (data.inputSize, data.outputSize);
        if (failAfter >= 0)
            count = std::min (count, failAfter - total);
        if (count > 0)
            std::memcpy (data.output, data.input, size_t (count));
        consumed = produced = count;
        total += count;
        // Fails only if input is left that it did not take, so input ending exactly at failAfter
        // bytes still succeeds.
        if (failAfter >= 0 && total >= failAfter && data.inputSize > count)
            return kResultFailed;
        // A final word on flush, to show that the flush reaches the target.
        if (data.flush && !trailerWritten && data.outputSize >= 1)
        {
            static_cast<uint8*> (data.output)[0] = '.';
            produced = 1;
            trailerWritten = true;
        }
        return kResultOk;
    }

    int32 bufferSize = 16;
    bool refuseOpen = false;
    // -1 means no failure; total counts copied bytes across all calls.
    int32 failAfter = -1;
    int32 total = 0;
    bool trailerWritten = false;
};

} // namespace

// tell follows the bytes the writer took, not the encoded size. Unsupported calls return -1 and
// leave tell unchanged.
TEST (TransformStream, UnsupportedOperationsAnswerMinusOne)
{
    AutoPtr<MemoryStream> target (new MemoryStream);
    AutoPtr<IDataTransformer> encoder (CreateDataTransformer (TransformerClass::kBase64, kTransformEncode));
    AutoPtr<IStream> writer (CreateTransformStream (target, encoder, true));
    ASSERT_NE (writer.get (), nullptr);
    EXPECT_EQ (writer->write ("0123456789", 10), 10);
    EXPECT_EQ (writer->tell (), 10);
    EXPECT_FALSE (writer->isSeekable ());
    EXPECT_EQ (writer->seek (0, IStream::kSeekSet), -1);
    char byte;
    EXPECT_EQ (writer->read (&byte, 1), -1);
    EXPECT_EQ (writer->tell (), 10);

    AutoPtr<IDataTransformer> decoder (CreateDataTransformer (TransformerClass::kBase64, kTransformDecode));
    AutoPtr<IStream> reader (CreateTransformStream (target, decoder, false));
    ASSERT_NE (reader.get (), nullptr);
    EXPECT_EQ (reader->write ("x", 1), -1);
    EXPECT_EQ (reader->seek (0, IStream::kSeekSet), -1);
    EXPECT_FALSE (reader->isSeekable ());
}

// After each refusal the retain count is back at 1, held only by this test's AutoPtr.
TEST (TransformStream, RefusesToStartWithoutAWorkingTransformer)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    EXPECT_EQ (CreateTransformStream (stream, nullptr, true), nullptr);
    EXPECT_EQ (CreateTransformStream (stream, nullptr, false), nullptr);
    AutoPtr<CopyTransformer> refusing (new CopyTransformer);
    refusing->refuseOpen = true;
    EXPECT_EQ (CreateTransformStream (stream, refusing, true), nullptr);
    EXPECT_EQ (CreateTransformStream (stream, refusing, false), nullptr);
    EXPECT_EQ (refusing->getRetainCount (), 1) << "a stream that did not start keeps no reference";
}

// "Ma" is two bytes of a three-byte base64 group, so nothing reaches the target until releasing
// the writer flushes "TWE=" with its padding.
TEST (TransformStream, WriterFlushesIntoTheTargetWhenClosedOrReleased)
{
    AutoPtr<MemoryStream> target (new MemoryStream);
    AutoPtr<IDataTransformer> encoder (CreateDataTransformer (TransformerClass::kBase64, kTransformEncode));
    {
        AutoPtr<IStream> writer (CreateTransformStream (target, encoder, true));
        writer->write ("Ma", 2);
        EXPECT_EQ (target->text (), "");    // a partial group waits for more or for the end
    }
    EXPECT_EQ (target->text (), "TWE=");
}

// With limits of 40, 100 and 101, only a target with room for the 100 copies plus the '.' from the
// flush lets close succeed.
TEST (TransformStream, WriterReportsATargetThatRefusesBytes)
{
    std::vector<uint8> input (100, 'x');
    // The target takes 40 of the copied bytes: a write comes back short, and closing says so.
    AutoPtr<CopyTransformer> copier (new CopyTransformer);
    WriteOutcome outcome = writeThrough (copier, input, 100, 40);
    EXPECT_LT (outcome.written, 100);
    EXPECT_EQ (outcome.closeResult, kResultFailed);

    // Everything but the final flush fits: only closing can tell.
    copier = makeAuto<CopyTransformer> ();
    outcome = writeThrough (copier, input, 100, 100);
    EXPECT_EQ (outcome.written, 100);
    EXPECT_EQ (outcome.closeResult, kResultFailed);
    EXPECT_EQ (outcome.bytes.size (), 100u);

    copier = makeAuto<CopyTransformer> ();
    outcome = writeThrough (copier, input, 100, 101);
    EXPECT_EQ (outcome.closeResult, kResultOk);
    EXPECT_EQ (textOf (outcome.bytes), std::string (100, 'x') + ".");
}

// With failAfter 10, the reader delivers the 10 copied bytes before the failed read, and close
// fails as well.
TEST (TransformStream, ReaderFailsAfterTheGoodBytesWhenTheTransformerFails)
{
    AutoPtr<CopyTransformer> copier (new CopyTransformer);
    copier->failAfter = 10;
    ReadOutcome outcome = readThrough (copier, bytesOf (std::string (50, 'y')), 7);
    EXPECT_TRUE (outcome.failed);
    EXPECT_EQ (textOf (outcome.bytes), std::string (10, 'y'));
    EXPECT_EQ (outcome.closeResult, kResultFailed);
}

// "TWFuTWFu" decodes to the 6 bytes "ManMan", read as 4, then 2, then 0; tell counts decoded
// bytes, not the 8 source bytes.
TEST (TransformStream, ReaderCountsDeliveredBytes)
{
    AutoPtr<MemoryStream> source (new MemoryStream (std::string ("TWFuTWFu")));
    AutoPtr<IDataTransformer> decoder (CreateDataTransformer (TransformerClass::kBase64, kTransformDecode));
    AutoPtr<IStream> reader (CreateTransformStream (source, decoder, false));
    char buffer[4];
    EXPECT_EQ (reader->read (buffer, 4), 4);
    EXPECT_EQ (reader->tell (), 4);
    EXPECT_EQ (reader->read (buffer, 4), 2);
    EXPECT_EQ (reader->tell (), 6);
    EXPECT_EQ (reader->read (buffer, 4), 0);
}

// With the copier's buffers at 4 bytes, the reader takes 4 pushed-back bytes in all, "ab" then
// "XY". Reads deliver these first, then the source, then the flush trailer.
TEST (TransformStream, PushedBackBytesComeFirst)
{
    AutoPtr<MemoryStream> source (new MemoryStream (std::string ("cdef")));
    AutoPtr<CopyTransformer> copier (new CopyTransformer);
    copier->bufferSize = 4;
    AutoPtr<TransformReader> reader (new TransformReader);
    ASSERT_EQ (reader->open (copier, source), kResultOk);
    EXPECT_EQ (reader->pushBack ("ab", 2), 2);
    EXPECT_EQ (reader->pushBack ("XYZ", 3), 2) << "only as many as fit";
    char buffer[16] = {};
    int32 total = 0, count;
    while ((count = reader->read (buffer + total, 3)) > 0)
        total += count;
    EXPECT_EQ (std::string (buffer, size_t (total)), "abXYcdef.");
}
