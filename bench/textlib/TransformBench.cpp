// The transform streams against the plain libraries doing the same work on the same few MB of mixed text:
// zlib compression and decompression at level 6 through CreateTransformStream against deflate/inflate called
// directly with the same buffer sizes, and base64 encoding and decoding against a plain table loop. Each
// benchmark times both sides per iteration and reports the counter "ratio" (library time / plain time).

#include "BenchSupport.h"

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"
#include "tyx/transform/DataTransformers.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Bench::Turns;
using Tyx::Bench::reportBytesRatio;
using Tyx::Bench::seconds;

namespace {

// kChunk also sizes the pieces that writeThrough writes, the reads in readThrough, and the output
// buffers of plainDeflate and plainInflate.
constexpr int32 kChunk = 16384;     // what the transform streams use on both sides

/// Reads from a byte vector, or swallows and counts what is written.
class BenchStream : public Unknown, public IStream
{
public:
    // Without a source the stream is a write-only sink, and read returns 0.
    explicit BenchStream (const std::vector<uint8>* source = nullptr) : source (source) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IStream> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 read (void* buffer, int32 size) override
    {
        // read returns 0 when there is no source, when size is not positive, and at the end of the
        // source, which ends the loop in readThrough.
        if (!source || size <= 0)
            return 0;
        // read copies what is left, up to size: with 10 source bytes, position 8 and size 16384,
        // count is 2.
        size_t count = std::min (size_t (size), source->size () - position);
        std::memcpy (buffer, source->data () + position, count);
        position += count;
        return int32 (count);
    }
    // Every byte is reported as written and is only counted, so the transform stream never sees a
    // short write.
    int32 write (const void* buffer, int32 size) override
    {
        benchmark::DoNotOptimize (buffer);
        written += size;
        return size;
    }
    int64 tell () override { return int64 (position); }
    bool isSeekable () override { return false; }
    int64 seek (int64, int32) override { return -1; }

    const std::vector<uint8>* source;
    size_t position = 0;
    int64 written = 0;
};

const std::vector<uint8>& mixedText ()
{
    // The text is built on first use with a fixed seed, so every run gets the same text. The loop
    // stops once at least 4 MiB are held and overshoots by at most one word and eight digits.
    static const std::vector<uint8> text = [] {
        std::mt19937 random (7);
        const char* words[] = {"interface ", "channel ", "gain ", "-12.5 dB ", "mute\n", "input ", "output ",
                               "S\xc3\xa9lection ", "monitor ", "phantom ", "48000 Hz ", "preset\n"};
        std::vector<uint8> result;
        while (result.size () < 4 * 1024 * 1024)
        {
            // About one round in sixteen puts eight random digits before the word.
            if (random () % 16 == 0)
                for (int i = 0; i < 8; i++)
                    result.push_back (uint8 ('0' + random () % 10));
            const char* w = words[random () % 12];
            result.insert (result.end (), w, w + std::strlen (w));
        }
        return result;
    } ();
    return text;
}

/// Writes all of the input through a new transform writer of the transformer.
int64 writeThrough (IDataTransformer* transformer, const std::vector<uint8>& input)
{
    AutoPtr<BenchStream> sink (new BenchStream);
    AutoPtr<IStream> writer (CreateTransformStream (sink, transformer, true));
    // Input goes in kChunk pieces with a shorter last piece: 40000 bytes are written as 16384,
    // 16384 and 7232.
    for (size_t offset = 0; offset < input.size (); offset += kChunk)
        writer->write (input.data () + offset, int32 (std::min (size_t (kChunk), input.size () - offset)));
    // close is called before the count is read, so the count includes whatever the stream emits on
    // closing.
    UnknownPtr<ITransformStream> (writer.get ())->close ();
    return sink->written;
}

/// Reads everything a new transform reader of the transformer delivers over the input.
int64 readThrough (IDataTransformer* transformer, const std::vector<uint8>& input)
{
    AutoPtr<BenchStream> source (new BenchStream (&input));
    AutoPtr<IStream> reader (CreateTransformStream (source, transformer, false));
    // The static buffer is allocated once and reused by every call, which keeps the allocation out
    // of the timing.
    static std::vector<uint8> buffer (kChunk);
    int64 total = 0;
    int32 count;
    while ((count = reader->read (buffer.data (), kChunk)) > 0)
        total += count;
    return total;
}

AutoPtr<IDataTransformer> makeZlibEncoder ()
{
    AutoPtr<IDataTransformer> encoder (CreateDataTransformer (TransformerClass::kZlib, kTransformEncode));
    // The level is passed as the fraction 6/9, to set it against level 6 given to deflateInit in
    // plainDeflate.
    UnknownPtr<IDataCompressor> (encoder.get ())->setCompressionLevel (6.f / 9.f);
    return encoder;
}

// When output is null only the compressed size is counted; ZlibDecompress passes a vector to keep
// the compressed bytes.
int64 plainDeflate (const std::vector<uint8>& input, std::vector<uint8>* output = nullptr)
{
    // The z_stream is zero-initialised, so zalloc, zfree and opaque are null and zlib uses its
    // default allocator.
    z_stream z {};
    deflateInit (&z, 6);
    static std::vector<uint8> out (kChunk);
    int64 total = 0;
    size_t offset = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END)
    {
        // For empty input, piece is 0 and last is true, so the first pass already finishes the
        // stream.
        size_t piece = std::min (size_t (kChunk), input.size () - offset);
        z.next_in = const_cast<Bytef*> (input.data () + offset);
        z.avail_in = uInt (piece);
        bool last = offset + piece == input.size ();
        do
        {
            z.next_out = out.data ();
            z.avail_out = kChunk;
            // Z_FINISH is used only with the last piece, and deflate is then called until it
            // returns Z_STREAM_END, which ends the outer loop.
            status = deflate (&z, last ? Z_FINISH : Z_NO_FLUSH);
            size_t produced = kChunk - z.avail_out;
            total += int64 (produced);
            if (output)
                output->insert (output->end (), out.begin (), out.begin () + produced);
        } while (z.avail_out == 0);
        offset += piece;
    }
    deflateEnd (&z);
    return total;
}

int64 plainInflate (const std::vector<uint8>& input)
{
    z_stream z {};
    inflateInit (&z);
    static std::vector<uint8> out (kChunk);
    int64 total = 0;
    size_t offset = 0;
    int status = Z_OK;
    // The loop stops at the end of the stream, on any status other than Z_OK, or when all input
    // has been consumed.
    while (status == Z_OK && offset < input.size ())
    {
        size_t piece = std::min (size_t (kChunk), input.size () - offset);
        z.next_in = const_cast<Bytef*> (input.data () + offset);
        z.avail_in = uInt (piece);
        do
        {
            z.next_out = out.data ();
            z.avail_out = kChunk;
            status = inflate (&z, Z_NO_FLUSH);
            total += int64 (kChunk - z.avail_out);
        } while (z.avail_out == 0 && status == Z_OK);
        // offset advances only by what inflate consumed: with a piece of 16384 and 100 bytes left
        // in avail_in, offset grows by 16284.
        offset += piece - z.avail_in;
    }
    inflateEnd (&z);
    return total;
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

size_t plainBase64Encode (const std::vector<uint8>& input, std::vector<char>& output)
{
    // The output holds four characters per started group of three bytes, so 10 input bytes give 16
    // characters.
    output.resize ((input.size () + 2) / 3 * 4);
    char* out = output.data ();
    size_t i = 0;
    for (; i + 3 <= input.size (); i += 3)
    {
        // Three bytes become 24 bits, which are split into four 6-bit indices taken from the top.
        uint32 v = uint32 (input[i]) << 16 | uint32 (input[i + 1]) << 8 | input[i + 2];
        *out++ = kBase64Alphabet[v >> 18];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = kBase64Alphabet[(v >> 6) & 63];
        *out++ = kBase64Alphabet[v & 63];
    }
    // A tail of one byte gives two characters and "==", and a tail of two bytes gives three
    // characters and "=".
    if (i < input.size ())
    {
        uint32 v = uint32 (input[i]) << 16 | (i + 1 < input.size () ? uint32 (input[i + 1]) << 8 : 0);
        *out++ = kBase64Alphabet[v >> 18];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = i + 1 < input.size () ? kBase64Alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return size_t (out - output.data ());
}

size_t plainBase64Decode (const std::vector<uint8>& input, std::vector<uint8>& output)
{
    // The table maps each byte to its 6-bit value, or to -1 for any byte outside the alphabet, '='
    // included.
    static const auto table = [] {
        std::vector<int8> t (256, -1);
        for (int i = 0; i < 64; i++)
            t[uint8 (kBase64Alphabet[i])] = int8 (i);
        return t;
    } ();
    // The output has room for three bytes per group of four; the return value trims what padding
    // left unused, while the vector keeps its full size.
    output.resize (input.size () / 4 * 3);
    uint8* out = output.data ();
    for (size_t i = 0; i + 4 <= input.size (); i += 4)
    {
        int8 a = table[input[i]], b = table[input[i + 1]], c = table[input[i + 2]], d = table[input[i + 3]];
        // Padding gives -1 for c or d, which is taken as 0 so that it adds no bits to v.
        uint32 v = uint32 (a) << 18 | uint32 (b) << 12 | uint32 (c < 0 ? 0 : c) << 6 | uint32 (d < 0 ? 0 : d);
        *out++ = uint8 (v >> 16);
        // Each padded place drops one output byte: a group ending in "==" gives one byte, and a
        // group ending in a single "=" gives two.
        if (c >= 0)
            *out++ = uint8 (v >> 8);
        if (d >= 0)
            *out++ = uint8 (v);
    }
    return size_t (out - output.data ());
}

void ZlibCompressLevel6 (benchmark::State& state)
{
    const auto& input = mixedText ();
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            // The encoder is made inside the timed call, just as plainDeflate runs deflateInit and
            // deflateEnd inside its own call.
            return seconds ([&] { benchmark::DoNotOptimize (writeThrough (makeZlibEncoder (), input)); });
        }, [&] {
            return seconds ([&] { benchmark::DoNotOptimize (plainDeflate (input)); });
        });
    }
    reportBytesRatio (state, turns.library, turns.plain, input.size ());
}

void ZlibDecompress (benchmark::State& state)
{
    const auto& text = mixedText ();
    std::vector<uint8> compressed;
    // The text is compressed once outside the loop, so both decoders read the same bytes.
    plainDeflate (text, &compressed);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return seconds ([&] {
                AutoPtr<IDataTransformer> decoder (CreateDataTransformer (TransformerClass::kZlib, kTransformDecode));
                benchmark::DoNotOptimize (readThrough (decoder, compressed));
            });
        }, [&] {
            return seconds ([&] { benchmark::DoNotOptimize (plainInflate (compressed)); });
        });
    }
    reportBytesRatio (state, turns.library, turns.plain, text.size ());
}

void Base64Encode (benchmark::State& state)
{
    const auto& input = mixedText ();
    std::vector<char> output;
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return seconds ([&] {
                AutoPtr<IDataTransformer> encoder (CreateDataTransformer (TransformerClass::kBase64, kTransformEncode));
                benchmark::DoNotOptimize (writeThrough (encoder, input));
            });
        }, [&] {
            // output is reused across iterations, so after the first resize it is not allocated
            // again.
            return seconds ([&] { benchmark::DoNotOptimize (plainBase64Encode (input, output)); });
        });
    }
    reportBytesRatio (state, turns.library, turns.plain, input.size ());
}

void Base64Decode (benchmark::State& state)
{
    const auto& text = mixedText ();
    std::vector<char> encodedChars;
    // The text is encoded once with the plain encoder and copied into bytes, the form that both
    // readThrough and plainBase64Decode take.
    plainBase64Encode (text, encodedChars);
    std::vector<uint8> encoded (encodedChars.begin (), encodedChars.end ());
    std::vector<uint8> output;
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return seconds ([&] {
                AutoPtr<IDataTransformer> decoder (CreateDataTransformer (TransformerClass::kBase64, kTransformDecode));
                benchmark::DoNotOptimize (readThrough (decoder, encoded));
            });
        }, [&] {
            return seconds ([&] { benchmark::DoNotOptimize (plainBase64Decode (encoded, output)); });
        });
    }
    reportBytesRatio (state, turns.library, turns.plain, text.size ());
}

} // namespace

// Each run handles the whole multi-megabyte text, so results are shown in milliseconds.
BENCHMARK (ZlibCompressLevel6)->Unit (benchmark::kMillisecond);
BENCHMARK (ZlibDecompress)->Unit (benchmark::kMillisecond);
BENCHMARK (Base64Encode)->Unit (benchmark::kMillisecond);
BENCHMARK (Base64Decode)->Unit (benchmark::kMillisecond);
