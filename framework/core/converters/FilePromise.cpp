#include "core/converters/FilePromise.h"

#include "core/files/AtomicFile.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (FilePromise, Object);

tresult FilePromise::queryInterface (UIDRef iid, void** object)
{
    if (object && (answerInterface<IFilePromise> (this, iid, object) || answerInterface<IFileDescriptor> (this, iid, object)))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

tresult FilePromise::createFile (const IUrl& target, IProgressNotify* progress)
{
    // Written straight into the temporary file that replaces the target, not into memory first: promised files
    // (exported audio, downloads) may be far larger than any archive.
    tresult written = kResultFailed;
    bool replaced = AtomicFile::replace (target, [&] (IStream& stream) {
        written = writeData (stream, progress);
        return written == kResultOk;
    });
    if (replaced)
        return kResultOk;
    return written == kResultOk ? kResultFailed : written;
}

tresult FilePromise::writeData (IStream&, IProgressNotify*)
{
    return kNotImplemented;
}

} // namespace Tyx
