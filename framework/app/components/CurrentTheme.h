#pragma once

// The theme the application loaded: every dialog and new view box is given it, and every component's getTheme
// answers it. Null before the theme is loaded and after it is unloaded.

namespace Tyx {

class ITheme;

/// Makes the theme current (not retained: the root keeps it loaded while it is current); null clears it.
void setCurrentTheme (ITheme* theme);
/// The current theme, or null; no reference added.
ITheme* getCurrentTheme ();

} // namespace Tyx
