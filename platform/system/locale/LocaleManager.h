#pragma once

#include "tyx/system/ILocaleManager.h"
#include "locale/FormatService.h"
#include "locale/ResourceLocalizer.h"

namespace Tyx {

/// The process-wide locale manager: the language from the environment, the program's translation tables, the
/// formatting service and the resource localizer.
class LocaleManager : public Unknown, public ILocaleManager
{
public:
    /// The one manager, made on first use and never destroyed (static destructors may still format).
    static LocaleManager& get ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ILocaleManager
    const char* getLanguage () override;
    IFormatService* getFormatService () override { return &formatService; }
    ITranslationTable* loadStrings (void* module, const CString& name, const IStringDictionary* variables) override;
    void unloadStrings (ITranslationTable* table) override;
    IResourceLocalizer* getResourceLocalizer () override { return &resourceLocalizer; }

private:
    FormatService formatService;
    ResourceLocalizer resourceLocalizer;
};

} // namespace Tyx
