#include "controlpanel/app/components/ParamDocument.h"

#include "app/components/Component.h"
#include "core/containers/Iterator.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"

#include <cmath>
#include <cstdio>

namespace Veltaron {

Tyx::String ParamDocument::formatValue (double value)
{
    // The numeric locale stays "C" in this program, so the point is always a point.
    char text[128];
    std::snprintf (text, sizeof (text), "%.50g", double (float (value)));
    return Tyx::String (text);
}

bool ParamDocument::applyValue (Tyx::IParameter& parameter, const Tyx::String& text)
{
    double stored = 0;
    if (!text.getFloatValue (stored))
        return false;
    const double current = double (float (parameter.getValue ().asDouble ()));
    if (stored != current || std::isnan (stored) || std::isnan (current))
        parameter.setValue (Tyx::Variant (stored), true);
    else
        parameter.performUpdate ();    // the controller hears the value again, as it would from a change
    return true;
}

void ParamDocument::readParams (const Tyx::XmlNode& group, Tyx::Component& owner)
{
    Tyx::AutoPtr<Tyx::Iterator> children = Tyx::adopt (group.newIterator ());
    if (!children)
        return;
    while (Tyx::Object* object = children->next ())
    {
        auto* node = object->canCast (Tyx::XmlNode::metaClass) ? static_cast<Tyx::XmlNode*> (object) : nullptr;
        if (!node || node->getNameCString () != "PARAM")
            continue;
        if (Tyx::IParameter* parameter = owner.findParameter (node->getAttributeCString ("name")))
            applyValue (*parameter, node->getAttribute ("value"));
    }
}

void ParamDocument::writeNumericParams (Tyx::XmlNode& group, Tyx::Component& owner)
{
    for (Tyx::int32 i = 0; i < owner.countParameters (); i++)
    {
        Tyx::IParameter* parameter = owner.getParameterAt (i);
        if (!parameter || !parameter->getState (Tyx::IParameter::kPersisted))
            continue;
        if (Tyx::UnknownPtr<Tyx::IAliasParameter> (parameter).get ())
            continue;
        Tyx::XmlNode* node = group.addChildNode ("PARAM");
        if (!node)
            continue;
        node->setAttribute ("name", parameter->getName ().str ());
        node->setAttribute (Tyx::String ("value"), formatValue (parameter->getValue ().asDouble ()));
    }
}

} // namespace Veltaron
