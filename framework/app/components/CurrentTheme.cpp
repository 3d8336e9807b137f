#include "app/components/CurrentTheme.h"

namespace Tyx {

namespace {
ITheme* currentTheme = nullptr;     // GUI thread only, like the theme itself
}

void setCurrentTheme (ITheme* theme)
{
    currentTheme = theme;
}

ITheme* getCurrentTheme ()
{
    return currentTheme;
}

} // namespace Tyx
