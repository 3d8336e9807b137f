#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// The root of the component tree: the application's identity.
class IRootComponent : public IUnknown
{
public:
    /// [0] the application ID, [1] the title, [2] the version text, [3] the company.
    virtual void getApplicationInfo (String info[4]) = 0;

    static constexpr UIDBytes iid = uidFromText ("{483f5b4b-eb8e-4e50-b5e1-294bc222782c}");
};

} // namespace Tyx
