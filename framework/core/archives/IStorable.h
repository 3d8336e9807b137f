#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class FileType;
class IStream;

/// Anything that writes itself into a byte stream and reads itself back, with a file type naming the format:
/// how packages store their items and how image files keep their data.
class IStorable : public IUnknown
{
public:
    virtual bool getFormat (FileType& type) = 0;               ///< the file type of the stored form
    virtual bool save (IStream* stream) = 0;                  ///< writes the stored form into the stream
    virtual bool load (IStream* stream) = 0;                  ///< reads the stored form from the stream

    static constexpr UIDBytes iid = uidFromText ("{b131b242-bff4-446f-96e4-ec19dfad11e6}");
};

} // namespace Tyx
