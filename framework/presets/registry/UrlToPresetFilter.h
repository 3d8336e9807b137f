#pragma once

#include "core/converters/ObjectConverter.h"

namespace Tyx {

class IUrl;
struct PlugInClassInfo;

/// Turns urls into presets for the object converter: a "class" url naming a known plug-in class into an object
/// preset describing it, any other url through the preset file registry.
class UrlToPresetFilter : public ConvertFilter
{
    TYX_DECLARE_CLASS (UrlToPresetFilter, ConvertFilter)

public:
    // IConvertFilter
    bool canConvert (IUnknown* object, UIDRef type) override;
    IUnknown* convert (IUnknown* object, UIDRef type) override;

    /// The plug-in class a "class" url names ("class://{uid}" or "class:///{uid}"); false for any other url or
    /// a class the plug-in manager does not know.
    static bool findClassDescription (const IUrl& url, PlugInClassInfo& description);
};

} // namespace Tyx
