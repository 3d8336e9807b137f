/*
 * Checks the kernel's class registry for the parameter kinds: each is made by class name with
 * fixed defaults, found again by its class ID, and created through the plug-in manager as an
 * IParameter. It also checks that curve classes carry a metaclass identity without being
 * registered by name. Class identity and casting are shown to differ along the MenuParam ancestry,
 * and each script method table names only the methods its class adds.
 */
#include "ParamTestSupport.h"

#include "app/params/FloatParam.h"
#include "app/params/MenuParam.h"
#include "app/params/ParamCurve.h"
#include "app/params/ScrollParam.h"
#include "core/kernel/Kernel.h"
#include "tyx/system/IPlugInManager.h"

#include <cstring>

namespace Tyx {
namespace {

using namespace Testing;

MetaClassRegistry& registry ()
{
    return Kernel::instance ().getClassRegistry ();
}

/// A new object of the registered class, as its Parameter part; null when none.
AutoPtr<Parameter> createByName (const char* name)
{
    Object* object = registry ().createObject (name);
    AutoPtr<Object> held = adopt (object);
    AutoPtr<Parameter> parameter;
    parameter.share (unknownCast<Parameter> (object ? object->asUnknown () : nullptr));
    return parameter;
}

TEST (ParamRegistry, KindsAreMadeByNameWithTheirDefaults)
{
    const struct
    {
        const char* name;
        int32 type;
        const char* minimum;
        const char* maximum;
    } cases[] = {
        {"Parameter", IParameter::kToggle, "0", "1"},   {"IntParam", IParameter::kInteger, "0", "100"},
        {"FloatParam", IParameter::kFloat, "0", "100"}, {"StringParam", IParameter::kString, "0", "0"},
        {"ListParam", IParameter::kList, "0", "-1"},    {"MenuParam", IParameter::kList, "0", "-1"},
        {"PaletteParam", IParameter::kList, "0", "-1"}, {"CommandParam", IParameter::kCommand, "0", "1"},
        {"ScrollParam", IParameter::kInteger, "0", "100"}, {"ColorParam", IParameter::kColor, "0", "1"},
        {"ImageProvider", IParameter::kImage, "0", "1"},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Parameter> parameter = createByName (c.name);
        ASSERT_TRUE (parameter);
        EXPECT_STREQ (parameter->myClass ().getRawClassName (), c.name);
        EXPECT_EQ (parameter->getType (), c.type);
        // Every kind starts unnamed and with tag -1 until something connects it.
        EXPECT_EQ (parameter->getTag (), -1);
        EXPECT_TRUE (parameter->getName ().isEmpty ());
        EXPECT_EQ (textOf (parameter->getMin ()), c.minimum);
        EXPECT_EQ (textOf (parameter->getMax ()), c.maximum);
    }
    AutoPtr<Parameter> toggle = createByName ("Parameter");
    EXPECT_FALSE (toggle->getState (IParameter::kToggleValue));
    AutoPtr<Parameter> gain = createByName ("FloatParam");
    // FloatParam keeps its default bounds as floats, not as integers.
    EXPECT_TRUE (gain->getMax ().isFloat ());
    EXPECT_EQ (gain->getMax ().getFloat (), 100.0);
    UnknownPtr<IScrollParameter> scroll (createByName ("ScrollParam")->asUnknown ());
    EXPECT_EQ (scroll->getPageSize (), 0.f);
}

TEST (ParamRegistry, CurvesKeepTheirIdentityButAreNotFoundByName)
{
    for (const char* name : {"ParamCurve", "ConcaveCurve", "ConvexCurve", "StraightCurve"})
    {
        SCOPED_TRACE (name);
        // findType does not know the curve names, yet each curve class still has a metaclass that
        // isClass and canCast work with.
        EXPECT_EQ (registry ().findType (name), nullptr);
    }
    AutoPtr<ConcaveCurve> curve = makeAuto<ConcaveCurve> ();
    EXPECT_TRUE (curve->isClass (ConcaveCurve::metaClass));
    EXPECT_TRUE (curve->canCast (ParamCurve::metaClass));
    EXPECT_FALSE (curve->canCast (ConvexCurve::metaClass));
    AutoPtr<Object> made = adopt (ConvexCurve::metaClass.createObject ());
    EXPECT_TRUE (made->isClass (ConvexCurve::metaClass));
    // ParamCurve's own metaclass makes an object whose class is Object itself, not a curve.
    AutoPtr<Object> plain = adopt (ParamCurve::metaClass.createObject ());
    EXPECT_TRUE (plain->isClass (Object::metaClass));
}

TEST (ParamRegistry, AMenuIsOnlyAMenuButCastsToEachParent)
{
    AutoPtr<MenuParam> menu = makeAuto<MenuParam> ();
    for (const char* name : {"MenuParam", "ListParam", "IntParam", "Parameter", "Object"})
    {
        SCOPED_TRACE (name);
        const MetaClass* type = registry ().findType (name);
        ASSERT_NE (type, nullptr);
        // isClass matches only the exact class, while canCast accepts MenuParam and every ancestor
        // listed.
        EXPECT_EQ (menu->isClass (*type), std::strcmp (name, "MenuParam") == 0);
        EXPECT_TRUE (menu->canCast (*type));
    }
    // FloatParam is not on MenuParam's line of ancestors, so the cast is refused.
    EXPECT_FALSE (menu->canCast (*registry ().findType ("FloatParam")));
}

TEST (ParamRegistry, KindsAreCreatedByClassIDThroughThePlugInManager)
{
    const struct
    {
        const char* className;
        UIDBytes classID;
    } cases[] = {
        {"CommandParam", uidFromText ("{e046bde8-d9cd-4a16-946a-f0e52ecdc6b3}")},
        {"ScrollParam", uidFromText ("{9ba1808b-f2b8-4cb4-8502-2fd3dab41b14}")},
        {"ColorParam", uidFromText ("{8167ae15-0651-489a-8984-cb242a1ea98d}")},
        {"ImageProvider", uidFromText ("{a0b92148-a412-4449-9c80-3e6e63a34694}")},
        {"ListParam", uidFromText ("{6e4557d2-8482-469e-b5b0-e6c902b1d353}")},
        {"MenuParam", uidFromText ("{5b640b62-3bd9-48f3-8dca-afc3ce91ea04}")},
        {"PaletteParam", uidFromText ("{77b397ac-fcf6-441f-8d53-fa4a364e3122}")},
        {"StringParam", uidFromText ("{af7656dc-dd3e-47b7-a763-746e1bc2c7b3}")},
        {"FloatParam", uidFromText ("{f548b970-e58b-43de-a9fe-121d4378bcc5}")},
        {"IntParam", uidFromText ("{3ee3eb3d-4a73-4d7d-9004-fcfbe819069f}")},
        {"Parameter", uidFromText ("{b7856683-5f77-4c4c-a10d-4350e251be66}")},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        const MetaClass* type = registry ().findType (c.className);
        ASSERT_NE (type, nullptr);
        // The type found by name carries the class ID, and findByClassID maps that ID back to the
        // same type.
        EXPECT_TRUE (type->getUID () == c.classID);
        EXPECT_EQ (registry ().findByClassID (c.classID), type);

        void* made = nullptr;
        // createInstance returns a retained pointer in made; adopt takes that reference, and a
        // count of 1 shows no other holder remains.
        ASSERT_EQ (GetPlugInManager ()->createInstance (c.classID, IParameter::iid, &made), kResultOk);
        AutoPtr<IParameter> parameter = adopt (static_cast<IParameter*> (made));
        Object* object = Object::unknownCast (parameter);
        ASSERT_NE (object, nullptr);
        EXPECT_TRUE (object->isClass (*type));
        EXPECT_EQ (countOf (parameter), 1u);
    }
}

TEST (ParamRegistry, ScriptMethodTablesNameTheMethods)
{
    auto names = [] (const MetaClass& type)
    {
        std::string joined;
        // getMethodTable is not const, hence the cast; the walk stops at a null table or at the
        // row whose name is null, joining names with single spaces.
        for (const MemberDefinition* row = const_cast<MetaClass&> (type).getMethodTable (); row && row->name; row++)
            joined += std::string (joined.empty () ? "" : " ") + row->name;
        return joined;
    };
    EXPECT_EQ (names (Parameter::metaClass), "setValue fromString setNormalized getNormalized setFormatter isType");
    EXPECT_EQ (names (ListParam::metaClass),
               "appendString appendValue removeAll getValueAt getSelectedValue selectValue");
    // FloatParam's table is empty and ListParam's lacks Parameter's entries, so a table lists only
    // the class's own methods, not inherited ones.
    EXPECT_EQ (names (FloatParam::metaClass), "");
}

} // namespace
} // namespace Tyx
