/*
 * Tests FilePromise::createFile against a scratch folder. A promise whose writeData succeeds
 * replaces the target's content. A failing, unimplemented or impossible write leaves both the
 * target and the folder as they were. at() turns a path inside that folder into a file Url for
 * createFile, and readFile and listing check what reached the disk.
 */
#include "support/FileTestFolder.h"

#include "core/converters/FilePromise.h"
#include "core/url/Url.h"
#include "tyx/streams/IStream.h"

#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Writes its text; with a failure code it writes half of it first and then answers that code.
class TextPromise : public FilePromise
{
public:
    explicit TextPromise (std::string text, tresult failure = kResultOk) : text (std::move (text)), failure (failure) {}

protected:
    tresult writeData (IStream& stream, IProgressNotify*) override
    {
        // The whole text is written unless failure is set; a short write counts as kResultFailed.
        int32 size = static_cast<int32> (text.size ());
        if (failure != kResultOk)
        {
            // Half is written so that a partial result exists, and it must not reach the target.
            stream.write (text.data (), size / 2);
            return failure;
        }
        return stream.write (text.data (), size) == size ? kResultOk : kResultFailed;
    }

private:
    std::string text;
    tresult failure;
};

class FilePromiseTest : public FileTestFolder
{
protected:
    Url at (const std::string& relative)
    {
        Url url;
        // work gives the path inside the test folder; the Url is marked as a file.
        url.fromPOSIXPath (work (relative).c_str (), IUrl::kFile);
        return url;
    }
};

TEST_F (FilePromiseTest, CreateFileWritesTheDataAtTheTarget)
{
    AutoPtr<TextPromise> promise (new TextPromise ("promised content"));
    // The older content is longer, so a leftover tail would show if the file were overwritten in
    // place.
    writeFile (work ("out.txt"), "an older and much longer content");
    EXPECT_EQ (promise->createFile (at ("out.txt"), nullptr), kResultOk);
    EXPECT_EQ (readFile (work ("out.txt")), "promised content");
    EXPECT_EQ (listing (work ("")), "out.txt");
}

TEST_F (FilePromiseTest, FailuresLeaveTheTargetAsItWas)
{
    writeFile (work ("out.txt"), "previous");

    AutoPtr<FilePromise> plain (new FilePromise);       // writes nothing: not implemented
    // The base writeData answers kNotImplemented, for an existing target and a new one alike.
    EXPECT_EQ (plain->createFile (at ("out.txt"), nullptr), kNotImplemented);
    EXPECT_EQ (plain->createFile (at ("new.txt"), nullptr), kNotImplemented);

    AutoPtr<TextPromise> failing (new TextPromise ("half of this", kOutOfMemory));
    EXPECT_EQ (failing->createFile (at ("out.txt"), nullptr), kOutOfMemory);

    AutoPtr<TextPromise> good (new TextPromise ("content"));
    // The parent folder does not exist, so the write fails.
    EXPECT_EQ (good->createFile (at ("missing/out.txt"), nullptr), kResultFailed);
    // An empty Url names no file.
    EXPECT_EQ (good->createFile (Url (), nullptr), kResultFailed);

    EXPECT_EQ (readFile (work ("out.txt")), "previous");
    EXPECT_EQ (listing (work ("")), "out.txt");     // no new file, no temporary file left
}

TEST_F (FilePromiseTest, DescribesNothingAndAnswersItsInterfaces)
{
    AutoPtr<FilePromise> promise (new FilePromise);
    String name;
    int64 size = -1;
    // The base class knows no name or size and answers false for both.
    EXPECT_FALSE (promise->getFileName (name));
    EXPECT_FALSE (promise->getFileSize (size));
    EXPECT_FALSE (promise->isDownload ());
    UnknownPtr<IFilePromise> asPromise (promise->asUnknown ());
    UnknownPtr<IFileDescriptor> asDescriptor (promise->asUnknown ());
    EXPECT_EQ (asPromise.get (), static_cast<IFilePromise*> (promise.get ()));
    // The same object also answers IFileDescriptor.
    EXPECT_TRUE (asDescriptor);
}

} // namespace
