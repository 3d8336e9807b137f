#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IStream;
class IUrl;

/// Writes one item of a package when the package asks for it: the same call whether the item is written at once
/// or when the package itself is written.
class IPackageItemWriter : public IUnknown
{
public:
    /// Writes the item's whole content into the stream; kResultOk, or kResultFailed when anything failed.
    /// The context is reserved for the package and is null in this system.
    virtual tresult writeItem (IStream* stream, IUnknown* context) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6d190a9d-ca85-42dc-bf78-d88ee4d6291c}");
};

/// What a package file system answers when it writes its items later, together with the package: instead of
/// opening a stream at once, the item's writer is handed over and called when the package is written.
class IDeferredItemWriter : public IUnknown
{
public:
    /// Takes over the writer's reference whatever it answers (a refused writer is released); non-zero when the
    /// item will be written with the package.
    virtual int32 addDeferredItem (const IUrl& url, IPackageItemWriter* writer, int32 flags) = 0;

    static constexpr UIDBytes iid = uidFromText ("{49562048-4702-4fec-9a24-cf283fc17553}");
};

} // namespace Tyx
