#include "browser/browser/BrowserState.h"

#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "tyx/gui/IItemTree.h"

namespace Tyx {

TYX_DEFINE_CLASS (BrowserState, Object);

namespace {
/// The text of a path as the attributes keep it (UTF-8 turned into a string).
String pathText (const MutableCString& path)
{
    String text;
    text.appendCString (Encoding::kUTF8, path.str ());
    return text;
}

/// A path read back: the string's text as UTF-8; false when the key is missing or holds no text.
bool readPath (const Attributes& list, const char* id, MutableCString& path)
{
    String text;
    if (!list.getString (CString (id), text))
        return false;
    path = MutableCString (text, Encoding::kUTF8);
    return true;
}
} // namespace

BrowserState::BrowserState () = default;

BrowserState::BrowserState (const BrowserState& other)
: Object (), scrollSecond (other.scrollSecond), scrollFirst (other.scrollFirst)
{
    Attributes copy;
    other.save (Storage (copy));
    load (Storage (copy));
    name = other.name;
}

BrowserState::~BrowserState () = default;

Object* BrowserState::clone () const
{
    return new BrowserState (*this);
}

bool BrowserState::toString (String& text, int32) const
{
    text = name;
    return true;
}

IExpandState* BrowserState::getExpandState (IItemTree* tree)
{
    if (expandState || !savedExpandState || !tree)
        return expandState;
    expandState = adopt (tree->createExpandState ());
    if (expandState)
        expandState->load (savedExpandState->asUnknown (), "");
    return expandState;
}

void BrowserState::setExpandState (IExpandState* state)
{
    expandState = adopt (state);
    savedExpandState = nullptr;
}

bool BrowserState::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    list.setAttribute (CString ("name"), Variant (name), 0);
    list.setAttribute (CString ("root"), Variant (pathText (rootPath)), 0);
    list.setAttribute (CString ("focus"), Variant (pathText (focusPath)), 0);
    if (!savedExpandState && expandState)
    {
        auto stored = makeAuto<Attributes> ();
        if (expandState->save (stored->asUnknown (), ""))
            savedExpandState = stored;
    }
    if (savedExpandState)
        list.setAttribute (CString ("state"), Variant (savedExpandState->asUnknown ()), IAttributeList::kShare);
    return true;
}

bool BrowserState::load (const Storage& storage)
{
    const Attributes& list = storage.getAttributes ();
    String text;
    if (list.getString (CString ("name"), text))
        name = text;
    readPath (list, "root", rootPath);
    readPath (list, "focus", focusPath);
    // the settings file may be edited by hand: a "state" that is no attribute set is ignored
    Variant state;
    Attributes* stored = nullptr;
    if (list.getAttribute (state, CString ("state")))
        stored = Tyx::unknownCast<Attributes> (state.getObject ());
    savedExpandState.share (stored);
    expandState = nullptr;
    return true;
}

} // namespace Tyx
