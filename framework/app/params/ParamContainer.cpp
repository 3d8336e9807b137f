/*
 * Builds the framework's own parameter kinds directly and leaves any other class ID to ParamList's
 * plug-in lookup. It persists the values of parameters flagged kPersisted into attribute lists,
 * keyed by each name made valid for that list, and reaches storages and named settings sections
 * through the same save and load helpers. It also answers the script calls "lookup" and the "add"
 * family, marking what scripts add as persisted and scripted. Bulk walks go through forEachParam,
 * which copies the plain list first and skips entries removed during the walk; array parameters
 * are never part of these walks.
 */
#include "app/params/ParamContainer.h"

#include "app/params/AliasParam.h"
#include "app/params/ColorParam.h"
#include "app/params/CommandParam.h"
#include "app/params/FloatParam.h"
#include "app/params/ImageProvider.h"
#include "app/params/MenuParam.h"
#include "app/params/PaletteParam.h"
#include "app/params/ParamClassIDs.h"
#include "app/params/ScrollParam.h"
#include "app/params/StringParam.h"
#include "core/objects/Message.h"
#include "core/settings/Settings.h"
#include "core/attributes/PersistentAttributes.h"
#include "app/params/ParamMath.h"
#include "core/attributes/Storage.h"
#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ParamContainer, Object);

namespace {

/// The kind the container makes for a class ID, with the kind's defaults; null for other IDs.
Object* makeKind (UIDRef classID)
{
    using namespace ParamClassIDs;
    if (classID == toggle)
        return new Parameter;
    if (classID == alias)
        return new AliasParam;
    // Integers start at 0..100 and floats at 0.0..100.0; addInteger and addFloat then replace
    // these bounds through setMin and setMax in their setup step.
    if (classID == integer)
        return new IntParam (0, 100);
    if (classID == floating)
        return new FloatParam (0.0, 100.0);
    if (classID == string)
        return new StringParam;
    if (classID == list)
        return new ListParam;
    if (classID == menu)
        return new MenuParam;
    if (classID == palette)
        return new PaletteParam;
    if (classID == command)
        return new CommandParam;
    if (classID == scroll)
        return new ScrollParam (100);
    if (classID == color)
        return new ColorParam;
    if (classID == image)
        return new ImageProvider;
    // A null result makes createParameter fall back to ParamList's plug-in lookup.
    return nullptr;
}

/// A script argument as a parameter name: texts converted to ASCII, anything else empty.
MutableCString nameArgument (const Variant& value)
{
    return value.isString () ? MutableCString (String (value.getString ()), Encoding::kASCII) : MutableCString ();
}

/// An object Variant of the parameter's IParameter part, or an empty object; no reference of its own.
Variant parameterResult (IParameter* param)
{
    return Variant (static_cast<IUnknown*> (param));
}

/// The attribute id of a parameter as the list accepts it.
MutableCString idOf (IParameter& param, const Attributes& list)
{
    // makeValidID may rewrite the name, so save and load agree on the key only because both derive
    // it here from the same list.
    MutableCString id (param.getName ());
    list.makeValidID (id);
    return id;
}

void saveParameter (IParameter& param, Attributes& list)
{
    const Variant value = param.getValue ();
    list.setAttribute (idOf (param, list), value, value.isString () ? IAttributeList::kClone : 0);
}

void loadParameter (IParameter& param, const Attributes& list, bool update)
{
    Variant value;
    // A parameter with no entry in the list keeps its current value; loading never resets the
    // missing ones.
    if (!list.getAttribute (value, idOf (param, list)))
        return;
    // String parameters get any stored Variant turned into text and parsed by the parameter
    // itself, while every other type takes the Variant as it is.
    if (param.getType () == IParameter::kString)
    {
        String text;
        value.toString (text);
        param.fromString (text, update);
    }
    else
        param.setValue (value, update);
}

} // namespace

tresult ParamContainer::queryInterface (UIDRef iid, void** object)
{
    // Only IController is answered here; every other interface, and a null out pointer, go to
    // Object.
    if (object && answerInterface<IController> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

AutoPtr<IParameter> ParamContainer::createParameter (UIDRef classID)
{
    // adopt takes the new object's only reference and result shares it, so made gives up its own
    // on return; if the object does not answer IParameter, result stays empty and the object goes
    // with made.
    AutoPtr<Object> made = adopt (makeKind (classID));
    if (!made)
        return ParamList::createParameter (classID);
    UnknownPtr<IParameter> param (made->asUnknown ());
    AutoPtr<IParameter> result;
    result.share (param);
    return result;
}

Object* ParamContainer::clone () const
{
    // The copy registers under the same controller, so before it cuts a parameter from that
    // controller it asks the source, which holds the same parameter objects, and the reverse. Each
    // array gets a new ParamArray of its own.
    auto* copy = new ParamContainer;
    copy->setController (controller);
    copy->parameters = parameters;
    for (const auto& array : arrays)
        copy->arrays.push_back (std::make_unique<ParamArray> (*array));
    return copy;
}

void ParamContainer::forEachParam (bool onlyPersisted, const std::function<void (IParameter&)>& action) const
{
    // Walked over a copy: a parameter's getValue or setValue may run code that adds or removes parameters of
    // this list, and one taken out before its turn is left alone.
    const std::vector<AutoPtr<IParameter>> snapshot = parameters;
    // holds is checked as each turn comes, so a parameter removed by an earlier action is skipped,
    // and one added during the walk is not reached.
    for (const auto& param : snapshot)
        if ((!onlyPersisted || param->getState (IParameter::kPersisted)) && holds (param.get ()))
            action (*param);
}

void ParamContainer::saveTo (Attributes& list) const
{
    forEachParam (true, [&] (IParameter& param) { saveParameter (param, list); });
}

void ParamContainer::loadFrom (const Attributes& list, bool update) const
{
    forEachParam (true, [&] (IParameter& param) { loadParameter (param, list, update); });
}

bool ParamContainer::save (const Storage& storage) const
{
    saveTo (storage.getAttributes ());
    return true;
}

bool ParamContainer::load (const Storage& storage)
{
    loadFrom (storage.getAttributes (), true);
    return true;
}

void ParamContainer::storeSettings (const CString& sectionName, Settings& settings) const
{
    // An empty container returns before touching the section, so values stored earlier stay in
    // place.
    if (count () == 0)
        return;
    Settings::Section* section = settings.getSection (String (sectionName.str ()), true);
    if (!section)
        return;
    Attributes& values = section->getOrCreateAttributes ();
    // The whole section is cleared, so any other keys stored in it are lost and only "params"
    // remains.
    values.removeAll ();
    // The values go into a PersistentAttributes object stored as an object Variant with kAdopt;
    // detach gives up the local reference so the section keeps the one from creation.
    AutoPtr<PersistentAttributes> params = makeAuto<PersistentAttributes> ();
    saveTo (*params);
    values.setAttribute (CString ("params"), Variant (params.detach ()->asUnknown ()), IAttributeList::kAdopt);
}

void ParamContainer::storeSettings (const CString& sectionName) const
{
    storeSettings (sectionName, Settings::instance ());
}

void ParamContainer::restoreSettings (const CString& sectionName, Settings& settings)
{
    if (count () == 0)
        return;
    const Settings::Section* section = settings.findSection (String (sectionName.str ()));
    if (!section || section->isEmpty ())
        return;
    Variant value;
    if (!section->getAttributes ()->getAttribute (value, CString ("params")))
        return;
    // A "params" value that is not a PersistentAttributes object is ignored.
    if (auto* params = Tyx::unknownCast<PersistentAttributes> (value.getObject ()))
        loadFrom (*params, true);
}

void ParamContainer::restoreSettings (const CString& sectionName)
{
    restoreSettings (sectionName, Settings::instance ());
}

void ParamContainer::saveOne (Attributes& list, const CString& name)
{
    // Found through lookup, so an "@array[index]" name also reaches array parameters, which saveTo
    // never visits.
    if (IParameter* param = findParameter (name))
        saveParameter (*param, list);
}

void ParamContainer::loadOne (const Attributes& list, const CString& name, bool update)
{
    if (IParameter* param = findParameter (name))
        loadParameter (*param, list, update);
}

void ParamContainer::reset (bool onlyPersistent, bool update)
{
    // Only plain parameters are reset; parameters in arrays keep their values.
    forEachParam (onlyPersistent, [update] (IParameter& param) { param.setValue (param.getDefault (), update); });
}

bool ParamContainer::invokeMethod (Variant& result, Message& call)
{
    const CString& method = call.getID ();
    if (method == "lookup")
    {
        // Not found gives an empty object result; "@array[index]" names reach array parameters.
        result = parameterResult (findParameter (nameArgument (call.getArg (0))));
        return true;
    }
    // Methods not starting with "add" go to Object, while unknown names that do start with "add"
    // return false below without reaching it.
    if (std::strncmp (method.str (), "add", 3) != 0)
        return Object::invokeMethod (result, call);

    result = parameterResult (nullptr);
    // Example: with 3 parameters in the list, the next scripted parameter gets tag 104.
    const int32 tag = count () + 101;
    IParameter* added = nullptr;
    if (method == "add")
    {
        // "add" takes an existing parameter object from the script, shares a reference to it and
        // connects it with tag 0 instead of the computed tag.
        UnknownPtr<IParameter> param (call.getArg (0).getObject ());
        if (param)
        {
            AutoPtr<IParameter> taken;
            taken.share (param);
            added = add (std::move (taken), 0);
        }
    }
    else if (method == "addParam")
        added = addParam (nameArgument (call.getArg (0)), tag);
    else if (method == "addString")
        added = addString (nameArgument (call.getArg (0)), tag);
    else if (method == "addList")
        added = addList (nameArgument (call.getArg (0)), tag);
    else if (method == "addColor")
        added = addColor (nameArgument (call.getArg (0)), tag);
    else if (method == "addInteger")
        added = addInteger (ParamMath::toInt32 (call.getArg (0)), ParamMath::toInt32 (call.getArg (1)),
                            nameArgument (call.getArg (2)), tag);
    else if (method == "addFloat")
        added = addFloat (nameArgument (call.getArg (2)), tag, double (ParamMath::toFloat (call.getArg (0).asDouble ())),
                          double (ParamMath::toFloat (call.getArg (1).asDouble ())));
    else
        return false;

    // A failed creation or a non-parameter argument still returns true, with an empty object as
    // the result.
    if (added)
    {
        added->setState (IParameter::kPersisted, true);
        added->setState (IParameter::kScripted, true);
        result = parameterResult (added);
    }
    return true;
}

} // namespace Tyx
