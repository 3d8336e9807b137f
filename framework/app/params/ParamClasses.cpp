// The class descriptors of the parameter kinds and curves, made in one place so that they register in a fixed
// order, with their class IDs and script tables; and the kinds offered to the plug-in manager by class ID, so
// that parameters can be created by identifier.

#include "app/params/ColorParam.h"
#include "app/params/CommandParam.h"
#include "app/params/FloatParam.h"
#include "app/params/ImageProvider.h"
#include "app/params/MenuParam.h"
#include "app/params/PaletteParam.h"
#include "app/params/ParamClassIDs.h"
#include "app/params/ParamCurve.h"
#include "app/params/ScrollParam.h"
#include "app/params/StringParam.h"

#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

/// A descriptor whose create function makes the object given (the kinds' defaults need arguments).
#define TYX_PARAM_CLASS(ClassName, ParentName, hidden, ...)                                                        \
    Object* ClassName::createNewObject (MetaClass&) { return __VA_ARGS__; }                                        \
    MetaClass ClassName::metaClass (&ParentName::metaClass, #ClassName, &ClassName::createNewObject, nullptr, hidden)

TYX_PARAM_CLASS (CommandParam, Parameter, false, new CommandParam);
TYX_PARAM_CLASS (ScrollParam, IntParam, false, new ScrollParam (100));
TYX_PARAM_CLASS (ColorParam, Parameter, false, new ColorParam);
TYX_PARAM_CLASS (ImageProvider, Parameter, false, new ImageProvider);
TYX_PARAM_CLASS (ListParam, IntParam, false, new ListParam);
TYX_PARAM_CLASS (MenuParam, ListParam, false, new MenuParam);
TYX_PARAM_CLASS (PaletteParam, ListParam, false, new PaletteParam);
TYX_PARAM_CLASS (StringParam, Parameter, false, new StringParam);
TYX_PARAM_CLASS (FloatParam, Parameter, false, new FloatParam (0.0, 100.0));
TYX_PARAM_CLASS (IntParam, Parameter, false, new IntParam (0, 100));
TYX_PARAM_CLASS (Parameter, Object, false, new Parameter);
TYX_PARAM_CLASS (ParamCurve, Object, true, new Object);
TYX_PARAM_CLASS (ConcaveCurve, ParamCurve, true, new ConcaveCurve);
TYX_PARAM_CLASS (ConvexCurve, ParamCurve, true, new ConvexCurve);
TYX_PARAM_CLASS (StraightCurve, ParamCurve, true, new StraightCurve);

#undef TYX_PARAM_CLASS

namespace {

struct ParamClassID
{
    MetaClass& type;
    UIDBytes classID;
};

// In registration order; every kind is creatable by this identifier.
const ParamClassID paramClassIDs[] = {
    {CommandParam::metaClass, ParamClassIDs::command},
    {ScrollParam::metaClass, ParamClassIDs::scroll},
    {ColorParam::metaClass, ParamClassIDs::color},
    {ImageProvider::metaClass, ParamClassIDs::image},
    {ListParam::metaClass, ParamClassIDs::list},
    {MenuParam::metaClass, ParamClassIDs::menu},
    {PaletteParam::metaClass, ParamClassIDs::palette},
    {StringParam::metaClass, ParamClassIDs::string},
    {FloatParam::metaClass, ParamClassIDs::floating},
    {IntParam::metaClass, ParamClassIDs::integer},
    {Parameter::metaClass, ParamClassIDs::toggle},
};

const MemberDefinition listMethods[] = {{"appendString", nullptr, nullptr},    {"appendValue", nullptr, nullptr},
                                        {"removeAll", nullptr, nullptr},       {"getValueAt", nullptr, nullptr},
                                        {"getSelectedValue", nullptr, nullptr}, {"selectValue", nullptr, nullptr},
                                        {}};
const MemberDefinition parameterMethods[] = {{"setValue", nullptr, nullptr},      {"fromString", nullptr, nullptr},
                                             {"setNormalized", nullptr, nullptr}, {"getNormalized", nullptr, nullptr},
                                             {"setFormatter", nullptr, nullptr},  {"isType", nullptr, nullptr},
                                             {}};

/// The plug-in manager's create function: a new object of the descriptor handed as user data.
IUnknown* createParamClass (UIDRef, void* userData)
{
    Object* object = static_cast<MetaClass*> (userData)->createObject ();
    return object ? object->asUnknown () : nullptr;
}

const bool paramClassesDefined = [] {
    for (const ParamClassID& entry : paramClassIDs)
        entry.type.defineClassID (entry.classID);
    ListParam::metaClass.defineClassMethods (listMethods);
    Parameter::metaClass.defineClassMethods (parameterMethods);

    if (IPlugInManager* manager = GetPlugInManager ())
        for (const ParamClassID& entry : paramClassIDs)
        {
            PlugInClassInfo info;
            info.classID = entry.classID;
            info.name = entry.type.getPersistentName ();
            info.category = "Parameter";
            manager->registerClass (info, &createParamClass, &entry.type);
        }
    return true;
}();

} // namespace
} // namespace Tyx
