/*
 * Keeps a tag-indexed cache beside the component's parameter list, sized at construction, so
 * getCachedParam finds a parameter by tag without walking that list.
 */
#include "controlpanel/app/components/CachedParamComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (CachedParamComponent, Tyx::Component);

CachedParamComponent::CachedParamComponent (const Tyx::String& name, const Tyx::String& title, Tyx::int32 cacheSize)
: Component (name, title),
  cache (cacheSize)
{
}

Tyx::IParameter* CachedParamComponent::cacheParam (Tyx::IParameter* parameter)
{
    // A null parameter is handed back unchanged and nothing is cached.
    if (parameter)
        cache.add (parameter->getTag (), parameter);
    return parameter;
}

} // namespace Veltaron
