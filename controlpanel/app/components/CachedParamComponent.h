#pragma once

#include "controlpanel/app/components/ParamCache.h"

#include "app/components/Component.h"

namespace Veltaron {

/// A component that finds its parameters by numeric tag in constant time.
class CachedParamComponent : public Tyx::Component
{
    TYX_DECLARE_CLASS (CachedParamComponent, Tyx::Component)

public:
    explicit CachedParamComponent (const Tyx::String& name = Tyx::String (), const Tyx::String& title = Tyx::String (),
                                   Tyx::int32 cacheSize = 0);

    /// Adds the parameter under its tag and hands it back, so constructors wrap every parameter they make.
    Tyx::IParameter* cacheParam (Tyx::IParameter* parameter);
    Tyx::IParameter* getCachedParam (Tyx::int32 tag) const { return cache.lookup (tag); }  ///< or null

protected:
    ParamCache cache;
};

} // namespace Veltaron
