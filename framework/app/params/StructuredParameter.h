#pragma once

#include "core/containers/LinkedList.h"
#include "tyx/app/params/IStructuredParameter.h"

namespace Tyx {

/// An ordered group of sub-parameters, each retained. It is not reference counted (retain and release answer
/// 1); its owner deletes it.
class StructuredParameter : public IStructuredParameter
{
public:
    StructuredParameter () = default;
    StructuredParameter (const StructuredParameter&) = delete;
    StructuredParameter& operator= (const StructuredParameter&) = delete;
    virtual ~StructuredParameter ();                ///< releases every parameter

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    // IStructuredParameter
    void reserved1 () override {}
    void reserved2 () override {}
    int32 countParameters () override { return parameters.count (); }
    IParameter* getParameter (int32 index) override;

    /// Appends the parameter at the end, retained; false for null or when no room was left.
    [[nodiscard]] bool append (IParameter* parameter);

private:
    LinkedList<IParameter*> parameters;     ///< one reference each
};

} // namespace Tyx
