/*
 * Keeps a component's parameters in an ordered plain list plus named arrays, each entry holding
 * one reference. add and addToArray connect a parameter to the list's controller with its tag,
 * while the shared variants keep whatever connection it had. New parameters come from
 * createParameter (here the plug-in manager) and are set up and named in addNew. They are found by
 * index, tag, command or name, where "@name[index]" reaches into an array. A process-wide registry
 * maps each controller to its lists, so a parameter is cut from the controller only when no other
 * list with that controller still holds it.
 */
#include "app/params/ParamList.h"

#include "app/params/ParamClassIDs.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/ICommandParameter.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/app/params/IParamObserver.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Tyx {

namespace {

/// The index of "@name[index]": a signed decimal number as "%lld" reads it, saturated at the 64-bit limits
/// instead of overflowing; text that is no number gives 0.
int64 readIndex (const char* text)
{
    while (std::isspace (static_cast<unsigned char> (*text)))
        text++;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint64 magnitude = 0;
    // The negative limit is one above the int64 maximum so that the most negative value can be
    // read exactly.
    const uint64 limit = negative ? uint64 (std::numeric_limits<int64>::max ()) + 1
                                  : uint64 (std::numeric_limits<int64>::max ());
    for (; std::isdigit (static_cast<unsigned char> (*text)); text++)
    {
        const uint64 digit = uint64 (*text - '0');
        // magnitude * 10 + digit stays within limit exactly when magnitude <= (limit - digit) / 10
        // in integer division, so the check comes before any overflow. Once saturated, magnitude
        // stays at limit; for example "99999999999999999999" gives the int64 maximum.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<int64>::min () : -int64 (magnitude);
    return int64 (magnitude);
}

/// Every list by its controller. A container's clone holds the same parameters for the same controller, so a
/// list that lets a parameter go asks the others before cutting it from the controller.
struct ListsByController
{
    std::mutex lock;
    // A multimap because a clone registers under the same controller as its source; lists are
    // compared only by address.
    std::unordered_multimap<const IParamObserver*, const ParamList*> lists;

    void enter (const IParamObserver* controller, const ParamList* list)
    {
        // Lists without a controller are never registered, and leave skips them the same way.
        if (!controller)
            return;
        std::lock_guard<std::mutex> guard (lock);
        lists.emplace (controller, list);
    }
    void leave (const IParamObserver* controller, const ParamList* list)
    {
        if (!controller)
            return;
        std::lock_guard<std::mutex> guard (lock);
        auto [first, last] = lists.equal_range (controller);
        // Only this list's first entry is erased, and the loop returns at once because erase
        // invalidates the iterator.
        for (auto entry = first; entry != last; ++entry)
            if (entry->second == list)
            {
                lists.erase (entry);
                return;
            }
    }
};

ListsByController& listsByController ()
{
    // Never destroyed: lists in static objects may end after it would.
    static auto* registry = new ListsByController;
    return *registry;
}

} // namespace

ParamList::ParamList () = default;

ParamList::~ParamList ()
{
    // removeAll runs while this list is still registered, so disconnect can still ask the other
    // lists of the same controller; leaving comes after.
    removeAll ();
    listsByController ().leave (controller, this);
}

void ParamList::setController (IParamObserver* newController)
{
    if (newController == controller)
        return;
    // Parameters already added stay connected to the old controller; only later additions use the
    // new one.
    listsByController ().leave (controller, this);
    controller = newController;
    listsByController ().enter (controller, this);
}

AutoPtr<IParameter> ParamList::createParameter (UIDRef classID)
{
    IPlugInManager* manager = GetPlugInManager ();
    if (!manager)
        return {};
    const UIDBytes nullID {};
    UIDRef requested = classID == nullID ? IParameter::iid : classID;
    void* object = nullptr;
    // A failed or empty creation gives an empty pointer; on success the returned reference is
    // adopted, not shared.
    if (manager->createInstance (requested, IParameter::iid, &object) != kResultOk || !object)
        return {};
    return adopt (static_cast<IParameter*> (object));
}

IParameter* ParamList::addNew (UIDRef classID, const CString& name, int32 tag,
                               const std::function<void (IParameter&)>& setup)
{
    AutoPtr<IParameter> param = createParameter (classID);
    if (!param)
        return nullptr;
    // Setup runs before the name is set and before add connects the parameter, so it sees an
    // unnamed, unconnected one.
    if (setup)
        setup (*param);
    param->setName (name);
    return add (std::move (param), tag);
}

IParameter* ParamList::addParam (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::toggle, name, tag);
}

IParameter* ParamList::addInteger (int32 min, int32 max, const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::integer, name, tag, [&] (IParameter& param) {
        param.setMin (Variant (int64 (min)));
        param.setMax (Variant (int64 (max)));
    });
}

IParameter* ParamList::addFloat (const CString& name, int32 tag, double min, double max)
{
    return addNew (ParamClassIDs::floating, name, tag, [&] (IParameter& param) {
        param.setMin (Variant (min));
        param.setMax (Variant (max));
    });
}

IParameter* ParamList::addString (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::string, name, tag);
}

IParameter* ParamList::addList (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::list, name, tag);
}

IParameter* ParamList::addMenu (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::menu, name, tag);
}

IParameter* ParamList::addPalette (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::palette, name, tag);
}

IParameter* ParamList::addCommand (const CString& category, const CString& command, const CString& name,
                                   int32 tag)
{
    return addNew (ParamClassIDs::command, name, tag, [&] (IParameter& param) {
        // A made kind without ICommandParameter is still added, only without a command.
        UnknownPtr<ICommandParameter> commandParam (&param);
        if (commandParam)
            commandParam->setCommand (category, command);
    });
}

IParameter* ParamList::addScroll (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::scroll, name, tag);
}

IParameter* ParamList::addColor (const CString& name, int32 tag)
{
    return addNew (ParamClassIDs::color, name, tag);
}

IImageProvider* ParamList::addImage (const CString& name, int32 tag)
{
    IParameter* param = addNew (ParamClassIDs::image, name, tag);
    // Null when creation failed or the parameter lacks IImageProvider; in the second case the
    // parameter still sits in the list.
    UnknownPtr<IImageProvider> provider (param);
    return provider.get ();   // the list keeps the parameter, so the borrowed interface stays valid
}

IAliasParameter* ParamList::addAlias (const CString& name, int32 tag)
{
    IParameter* param = addNew (ParamClassIDs::alias, name, tag);
    // As with images, a parameter without IAliasParameter stays in the list while the caller gets
    // null.
    UnknownPtr<IAliasParameter> alias (param);
    return alias.get ();
}

IParameter* ParamList::add (AutoPtr<IParameter> param, int32 tag)
{
    if (!param)
        return nullptr;
    param->connect (controller, tag);
    parameters.push_back (std::move (param));
    return parameters.back ();
}

IParameter* ParamList::addShared (IParameter* param)
{
    if (!param)
        return nullptr;
    // Takes one more reference and does not connect; disconnect later cuts the parameter only if
    // its controller is this list's.
    AutoPtr<IParameter> shared;
    shared.share (param);
    parameters.push_back (std::move (shared));
    return param;
}

IParameter* ParamList::addToArray (const CString& arrayName, AutoPtr<IParameter> param, int32 tag)
{
    if (!param)
        return nullptr;
    param->connect (controller, tag);
    ParamArray& array = makeArray (arrayName);
    array.parameters.push_back (std::move (param));
    return array.parameters.back ();
}

IParameter* ParamList::addSharedToArray (const CString& arrayName, IParameter* param)
{
    if (!param)
        return nullptr;
    AutoPtr<IParameter> shared;
    shared.share (param);
    makeArray (arrayName).parameters.push_back (std::move (shared));
    return param;
}

ParamList::ParamArray& ParamList::makeArray (const CString& arrayName)
{
    // Array names stay unique because every array is made here only when no array of that name
    // exists.
    if (ParamArray* existing = findArray (arrayName))
        return *existing;
    auto array = std::make_unique<ParamArray> ();
    array->name = arrayName;
    arrays.push_back (std::move (array));
    return *arrays.back ();
}

ParamList::ParamArray* ParamList::findArray (const CString& arrayName) const
{
    for (const auto& array : arrays)
        if (array->name == arrayName)
            return array.get ();
    return nullptr;
}

IParameter* ParamList::getArrayParam (const CString& arrayName, int32 index) const
{
    const ParamArray* array = findArray (arrayName);
    if (!array || index < 0 || index >= int32 (array->parameters.size ()))
        return nullptr;
    return array->parameters[size_t (index)];
}

IParameter* ParamList::at (int32 index) const
{
    return index >= 0 && index < count () ? parameters[size_t (index)].get () : nullptr;
}

IParameter* ParamList::findByTag (int32 tag) const
{
    // Plain parameters are searched before arrays, so when tags repeat the first plain match wins.
    for (const auto& param : parameters)
        if (param->getTag () == tag)
            return param;
    for (const auto& array : arrays)
        for (const auto& param : array->parameters)
            if (param->getTag () == tag)
                return param;
    return nullptr;
}

IParameter* ParamList::findCommand (const CString& category, const CString& command) const
{
    // Only plain parameters are searched; command parameters in arrays are never found here.
    for (const auto& param : parameters)
    {
        UnknownPtr<ICommandParameter> commandParam (param);
        if (commandParam && commandParam->getCategory () == category && commandParam->getCommandName () == command)
            return param;
    }
    return nullptr;
}

IParameter* ParamList::lookup (const CString& name) const
{
    const char* text = name.str ();
    // Example: "@bands[2]" takes "bands" from between '@' and '[', index text "2", and returns the
    // third parameter of that array.
    if (text[0] == '@')
    {
        const char* open = std::strchr (text, '[');
        const char* close = open ? std::strchr (open + 1, ']') : nullptr;
        // An '@' name without a closing bracket falls through to the plain name search; text after
        // ']' is ignored, and an unknown array or out-of-range index gives null without trying
        // plain names.
        if (close)
        {
            const MutableCString arrayName = name.subString (1, int32 (open - text) - 1);
            const MutableCString indexText = name.subString (int32 (open - text) + 1, int32 (close - open) - 1);
            const ParamArray* array = findArray (arrayName);
            if (!array)
                return nullptr;
            // Index text that is no number reads as 0.
            const int64 index = readIndex (indexText.str ());
            if (index < 0 || index >= int64 (array->parameters.size ()))
                return nullptr;
            return array->parameters[size_t (index)];
        }
    }
    for (const auto& param : parameters)
        if (param->getName () == name)
            return param;
    return nullptr;
}

IParameter* ParamList::remove (IParameter* param)
{
    auto takeFrom = [param] (std::vector<AutoPtr<IParameter>>& from) -> IParameter* {
        auto found = std::find_if (from.begin (), from.end (), [param] (const auto& p) { return p.get () == param; });
        if (found == from.end ())
            return nullptr;
        // detach hands the list's reference to the caller before the erase, so the returned
        // parameter is the caller's to release.
        IParameter* taken = found->detach ();
        from.erase (found);
        return taken;
    };
    auto disconnected = [this] (IParameter* taken) {
        // Runs after the parameter has left this list, so it is cut from the controller unless
        // another list with that controller still holds it.
        disconnect (taken);
        return taken;
    };
    if (!param)
        return nullptr;
    if (IParameter* taken = takeFrom (parameters))
        return disconnected (taken);
    // Arrays are searched only when the plain list has no match, and only the first occurrence is
    // removed.
    for (const auto& array : arrays)
        if (IParameter* taken = takeFrom (array->parameters))
            return disconnected (taken);
    return nullptr;
}

bool ParamList::moveToFront (IParameter* param)
{
    auto found = std::find_if (parameters.begin (), parameters.end (),
                               [param] (const auto& p) { return p.get () == param; });
    if (found == parameters.end ())
        return false;
    // rotate moves the found parameter to index 0 and keeps the others in their order.
    std::rotate (parameters.begin (), found, found + 1);
    return true;
}

void ParamList::removeAll ()
{
    // Releasing may run a parameter's destructor, whose observers could look the list up: empty it first.
    std::vector<AutoPtr<IParameter>> released;
    released.swap (parameters);
    std::vector<std::unique_ptr<ParamArray>> releasedArrays;
    releasedArrays.swap (arrays);
    // Both containers are already empty here, so holds is false and only other lists can keep a
    // parameter connected.
    for (const auto& param : released)
        disconnect (param);
    for (const auto& array : releasedArrays)
        for (const auto& param : array->parameters)
            disconnect (param);
    // References are released only after every parameter has been disconnected.
    released.clear ();
    releasedArrays.clear ();
}

void ParamList::removeArray (const CString& arrayName)
{
    auto found = std::find_if (arrays.begin (), arrays.end (),
                               [&] (const auto& array) { return array->name == arrayName; });
    if (found == arrays.end ())
        return;
    // Moved out and erased first, so holds no longer sees this array's parameters; they are
    // released when removed goes out of scope.
    std::unique_ptr<ParamArray> removed = std::move (*found);
    arrays.erase (found);
    for (const auto& param : removed->parameters)
        disconnect (param);
}

void ParamList::disconnect (IParameter* param) const
{
    // A parameter held elsewhere too (shared, or handed out by remove) must not call a controller that may
    // be gone once the list is; one that the list still holds in another place stays connected.
    if (param && controller && param->getController () == controller && !holds (param) && !heldByAnotherList (param))
        param->connect (nullptr, param->getTag ());
}

bool ParamList::heldByAnotherList (IParameter* param) const
{
    ListsByController& registry = listsByController ();
    std::lock_guard<std::mutex> guard (registry.lock);
    // holds is called on the other lists while the registry lock is held, so holds must never
    // reach the registry.
    auto [first, last] = registry.lists.equal_range (controller);
    return std::any_of (first, last, [&] (const auto& entry) { return entry.second != this && entry.second->holds (param); });
}

bool ParamList::holds (IParameter* param) const
{
    auto in = [param] (const std::vector<AutoPtr<IParameter>>& from) {
        return std::any_of (from.begin (), from.end (), [param] (const auto& p) { return p.get () == param; });
    };
    return in (parameters) || std::any_of (arrays.begin (), arrays.end (), [&] (const auto& array) {
               return in (array->parameters);
           });
}

void ParamList::updateCommands ()
{
    // Copied first: an update may reach code that adds or removes parameters of this list.
    const std::vector<AutoPtr<IParameter>> snapshot = parameters;
    for (const auto& param : snapshot)
    {
        // Only plain parameters are updated; command parameters in arrays are not reached.
        UnknownPtr<ICommandParameter> commandParam (param);
        if (commandParam)
            commandParam->updateEnabled ();
    }
}

} // namespace Tyx
