/*
 * Checks that each GuiAtoms constant carries the expected text and is the same interned buffer
 * that GetConstantCString or GetConstantString hands out for that text, so a later lookup by name
 * and a pointer comparison both match the atom. Each table row names its case, and SCOPED_TRACE
 * attaches that name to any failure.
 */
#include "controlpanel/app/GuiAtoms.h"

#include "tyx/TextLib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Veltaron {
namespace {

struct AtomCase
{
    const char* name;
    // The row holds a reference to the atom, not a copy, so the buffer address compared below is
    // the atom's own.
    const Tyx::CString& atom;
    const char* text;
};

TEST (GuiAtoms, AreTheInternedTextsTheFrameworkShares)
{
    using namespace GuiAtoms;
    const AtomCase cases[] = {
        {"beginEdit", kBeginEdit, "beginEdit"},
        {"endEdit", kEndEdit, "endEdit"},
        {"extendMenu", kExtendMenu, "extendMenu"},
        {"originalDestroyed", kOriginalDestroyed, "originalDestroyed"},
        {"controls channel", kControlsChannel, "GUI.Controls"},
        {"ControlContextMenu", kControlContextMenu, "ControlContextMenu"},
        {"HideTooltip", kHideTooltip, "HideTooltip"},
        {"TrashBin", kTrashBin, "TrashBin"},
        {"small", kSmall, "small"},
        {"normal size", kNormal, "normal"},
        {"large", kLarge, "large"},
        {"sortColumnChanged", kSortColumnChanged, "sortColumnChanged"},
        {"itemAdded", kItemAdded, "itemAdded"},
        {"itemRemoved", kItemRemoved, "itemRemoved"},
        {"itemModified", kItemModified, "itemModified"},
        {"newRootItem", kNewRootItem, "newRootItem"},
        {"selectionChanged", kSelectionChanged, "selectionChanged"},
        {"viewAttached", kViewAttached, "viewAttached"},
        {"viewRemoved", kViewRemoved, "viewRemoved"},
        {"itemDragStart", kItemDragStart, "itemDragStart"},
        {"itemDragDone", kItemDragDone, "itemDragDone"},
        {"state normal", kStateNormal, "normal"},
        {"state pressed", kStatePressed, "pressed"},
        {"state mouseover", kStateMouseOver, "mouseover"},
        {"state disabled", kStateDisabled, "disabled"},
        {"state focus", kStateFocus, "focus"},
        {"state normalOn", kStateNormalOn, "normalOn"},
        {"state pressedOn", kStatePressedOn, "pressedOn"},
        {"state mouseoverOn", kStateMouseOverOn, "mouseoverOn"},
        {"state disabledOn", kStateDisabledOn, "disabledOn"},
        {"on-state focus", kStateFocusOn, "focus"},
        {"sizeChanged", kSizeChanged, "sizeChanged"},
        {"AppActivate", kAppActivate, "AppActivate"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The text is compared first, so a wrong spelling shows up as a text mismatch rather than
        // as an unequal pointer.
        EXPECT_STREQ (c.atom.str (), c.text);
        // One interned text: whoever asks for the name later gets the atom's own buffer.
        EXPECT_EQ (c.atom.str (), GetConstantCString (c.text).str ());
    }
    // Atoms declared under different names but with the same text resolve to one buffer: "focus"
    // serves both focus states, and "normal" serves both the state and the size.
    EXPECT_EQ (kStateFocusOn.str (), kStateFocus.str ());
    EXPECT_EQ (kStateNormal.str (), kNormal.str ());
}

TEST (GuiAtoms, ConstantStringsShareTheInternedStrings)
{
    using namespace GuiAtoms;
    const struct
    {
        const char* name;
        const Tyx::String& constant;
        const char* text;
    } cases[] = {
        {"separator", kSeparatorText, "-"},
        {"large", kLargeText, "large"},
        {"ellipsis", kEllipsis, "..."},
        {"line break", kLineBreak, "\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Compares by content through the String's own equality, not by pointer.
        EXPECT_TRUE (c.constant == c.text);
        // The same getText pointer shows that the constant and a later lookup share one interned
        // storage.
        EXPECT_EQ (c.constant.getText (), GetConstantString (c.text).getText ());
    }
}

} // namespace
} // namespace Veltaron
