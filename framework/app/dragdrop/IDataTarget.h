#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IDragSession;
class IView;

/// A drop target that takes dragged data: asked first, with the session and the view under the pointer (it may
/// install a drag handler on the session), then handed the data on the drop.
class IDataTarget : public IUnknown
{
public:
    virtual bool canInsertData (IUnknown* data, IDragSession* session, IView* view) = 0;
    virtual bool insertData (IUnknown* data, IDragSession* session) = 0;

    static constexpr UIDBytes iid = uidFromText ("{5c2e8f71-4a09-4b6d-93e2-0d8f1b7a6c34}");
};

} // namespace Tyx
