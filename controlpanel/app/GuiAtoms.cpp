/*
 * Defines the shared GUI atoms declared in the header as namespace-scope constants, built from
 * their texts by the text library's interning calls during static initialisation. The two macros
 * differ only in what they make: atoms are CStrings from GetConstantCString, and the constant
 * strings are Strings from GetConstantString.
 */
#include "controlpanel/app/GuiAtoms.h"

#include "tyx/TextLib.h"

namespace Veltaron::GuiAtoms {

// Interned in this order when the program is loaded; the text library keeps them until its end.
#define OX_ATOM(name, text) const Tyx::CString name = GetConstantCString (text)
#define OX_CONSTANT_STRING(name, text) const Tyx::String name = GetConstantString (text)

// Within this file the constants are initialised in the order written; relative to other files'
// static constants the order is unspecified.
OX_ATOM (kBeginEdit, "beginEdit");
OX_ATOM (kEndEdit, "endEdit");
OX_ATOM (kExtendMenu, "extendMenu");
OX_ATOM (kOriginalDestroyed, "originalDestroyed");
OX_ATOM (kControlsChannel, "GUI.Controls");
OX_ATOM (kControlContextMenu, "ControlContextMenu");
OX_ATOM (kHideTooltip, "HideTooltip");
OX_ATOM (kTrashBin, "TrashBin");
OX_ATOM (kSmall, "small");
OX_ATOM (kNormal, "normal");
OX_ATOM (kLarge, "large");

OX_ATOM (kSortColumnChanged, "sortColumnChanged");
OX_ATOM (kItemAdded, "itemAdded");
OX_ATOM (kItemRemoved, "itemRemoved");
OX_ATOM (kItemModified, "itemModified");
OX_ATOM (kNewRootItem, "newRootItem");
OX_ATOM (kSelectionChanged, "selectionChanged");
OX_ATOM (kViewAttached, "viewAttached");
OX_ATOM (kViewRemoved, "viewRemoved");
OX_ATOM (kItemDragStart, "itemDragStart");
OX_ATOM (kItemDragDone, "itemDragDone");

// This interns the same text as kNormal, so both names hold one entry.
OX_ATOM (kStateNormal, "normal");
OX_ATOM (kStatePressed, "pressed");
OX_ATOM (kStateMouseOver, "mouseover");
OX_ATOM (kStateDisabled, "disabled");
OX_ATOM (kStateFocus, "focus");
OX_ATOM (kStateNormalOn, "normalOn");
OX_ATOM (kStatePressedOn, "pressedOn");
OX_ATOM (kStateMouseOverOn, "mouseoverOn");
OX_ATOM (kStateDisabledOn, "disabledOn");
OX_ATOM (kStateFocusOn, "focus");

OX_ATOM (kSizeChanged, "sizeChanged");
OX_ATOM (kAppActivate, "AppActivate");

OX_CONSTANT_STRING (kSeparatorText, "-");
OX_CONSTANT_STRING (kLargeText, "large");
OX_CONSTANT_STRING (kEllipsis, "...");
OX_CONSTANT_STRING (kLineBreak, "\n");

#undef OX_ATOM
#undef OX_CONSTANT_STRING

} // namespace Veltaron::GuiAtoms
