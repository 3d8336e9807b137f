// Feeds theme descriptions to the GUI module as the theme.xml of a theme folder, then builds every form the
// description names with a controller that knows no parameter, as the program builds its pages: a description
// loads or is refused with its reason, and no form crashes, nests for ever or makes views without bound.

#include "FuzzSupport.h"
#include "platform/system/files/TestUrl.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"
#include "tyx/strings/CString.h"

#include <regex>
#include <set>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return Tyx::Fuzzing::callGuiModuleMain (1) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (Fuzzing::writeScratchFile ("Fuzz.tyxtheme/theme.xml", data, size).empty ())
        return 0;
    ITheme* loaded = nullptr;
    const Testing::TestUrl folder = Testing::TestUrl::file (Fuzzing::scratchFolder () + "/Fuzz.tyxtheme", IUrl::kFolder);
    if (GetThemeManager ()->loadTheme (loaded, folder, CString ("OXcontrolpanel"), nullptr, nullptr) != kResultOk || !loaded)
        return 0;
    AutoPtr<ITheme> theme = adopt (loaded);

    // The forms the description names (a few at most): each is built once and let go.
    const std::string text (reinterpret_cast<const char*> (data), size);
    static const std::regex formName ("<Form[^>]*\\sname=\"([^\"]{1,64})\"");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator (text.begin (), text.end (), formName); it != std::sregex_iterator () && names.size () < 8; ++it)
        names.insert ((*it)[1].str ());
    for (const auto& name : names)
        AutoPtr<IView> view = adopt (theme->createView (name.c_str (), nullptr, 0));
    GetThemeManager ()->unloadTheme (theme);
    return 0;
}
