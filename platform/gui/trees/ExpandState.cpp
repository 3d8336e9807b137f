/*
 * Keeps a list of expanded-item paths as UTF-8 strings without duplicates, and stores it into or
 * restores it from any object that answers IObject properties. The properties are a count plus one
 * numbered path entry per item, each key behind an optional prefix.
 */
#include "trees/ExpandState.h"

#include "tyx/base/Variant.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <algorithm>

namespace Tyx::Gui {

namespace {

std::string keyOf (const char* prefix, const std::string& name)
{
    // A null prefix counts as none, e.g. prefix "tree." gives "tree.count" and "tree.path0".
    return std::string (prefix ? prefix : "") + name;
}

} // namespace

tresult ExpandState::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IExpandState> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool ExpandState::getPath (int32 index, String& path)
{
    if (index < 0 || index >= countPaths ())
        return false;
    path = String ();
    path.appendCString (Encoding::kUTF8, paths[static_cast<size_t> (index)].c_str ());
    return true;
}

void ExpandState::addPath (const char* path)
{
    std::string text (path ? path : "");
    // Linear search keeps insertion order and drops repeats; a null path is stored as the empty
    // path.
    if (std::find (paths.begin (), paths.end (), text) == paths.end ())
        paths.push_back (std::move (text));
}

bool ExpandState::save (IUnknown* attributes, const char* prefix)
{
    UnknownPtr<IObject> list (attributes);
    if (!list)
        return false;
    // The count is written first, and a failing write stops the save and answers false, leaving
    // what was already written in place.
    if (!list->setProperty (keyOf (prefix, "count").c_str (), Variant (static_cast<int64> (paths.size ()))))
        return false;
    for (size_t i = 0; i < paths.size (); i++)
    {
        String text;
        text.appendCString (Encoding::kUTF8, paths[i].c_str ());
        // The list takes its own copy of the text.
        if (!list->setProperty (keyOf (prefix, "path" + std::to_string (i)).c_str (), Variant (text, true)))
            return false;
    }
    return true;
}

bool ExpandState::load (IUnknown* attributes, const char* prefix)
{
    UnknownPtr<IObject> list (attributes);
    if (!list)
        return false;
    // Cleared before reading, so a missing or non-integer count loads an empty list and still
    // answers true.
    paths.clear ();
    Variant count;
    if (!list->getProperty (count, keyOf (prefix, "count").c_str ()) || !count.isInt ())
        return true;
    // The count is capped at kMaxPaths; a negative count reads nothing. Missing or non-string
    // entries are skipped, and repeats are dropped by addPath.
    const int64 wanted = std::min<int64> (count.getInt (), kMaxPaths);
    for (int64 i = 0; i < wanted; i++)
    {
        Variant value;
        if (!list->getProperty (value, keyOf (prefix, "path" + std::to_string (i)).c_str ()) || !value.isString ())
            continue;
        String text;
        value.toString (text);
        addPath (MutableCString (text, Encoding::kUTF8).str ());
    }
    return true;
}

} // namespace Tyx::Gui
