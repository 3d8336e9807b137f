/*
 * Encodes parameters as "PARAM" elements with "name" and "value" attributes. Writers choose
 * parameters with a filter and print numbers at single precision, and readers map names to
 * parameters and apply values under a ParamReadPolicy. readParams iterates a group's children,
 * skips anything not named "PARAM", and calls applyValue for each parameter found. writeParams
 * walks the component's parameter list in order, calling writeParam for each one the filter takes.
 */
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
    // Rounding to float first prints that float's exact decimal value, e.g. 0.1 gives
    // "0.100000001490116119384765625".
    std::snprintf (text, sizeof (text), "%.50g", double (float (value)));
    return Tyx::String (text);
}

bool ParamDocument::applyValue (Tyx::IParameter& parameter, const Tyx::String& text, ParamReadPolicy policy)
{
    // Text mode applies only to string parameters, and only when the policy asks; everything else
    // is parsed as a number.
    const bool asText = policy.textForStrings && parameter.getType () == Tyx::IParameter::kString;
    double number = 0;
    bool equal = false;
    if (asText)
    {
        Tyx::String current;
        parameter.getValue ().toString (current);
        // A string parameter is compared against its current value as text.
        equal = current.compare (text, true) == 0;
    }
    else
    {
        // Text that does not parse, or a non-finite number under finiteOnly, returns false before
        // the parameter is touched.
        if (!text.getFloatValue (number) || (policy.finiteOnly && !std::isfinite (number)))
            return false;
        // The current value as the float a document holds it; a value passed over when equal is compared as
        // one too, since a preset may carry more digits than the float it stands for. "nan" is never equal.
        const double current = double (float (parameter.getValue ().asDouble ()));
        // Under kSkipEqual the stored number is rounded to float first, so "0.1" equals a current
        // 0.1 and is skipped. Under the other policies it compares unrounded, so "0.1" differs
        // from the stored float 0.100000001490116… and is set.
        equal = (policy.equal == ParamReadPolicy::kSkipEqual ? double (float (number)) : number) == current;
    }
    // A skipped value still counts as applied.
    if (equal && policy.equal == ParamReadPolicy::kSkipEqual)
        return true;
    if (equal && policy.equal == ParamReadPolicy::kAnnounceEqual)
        parameter.performUpdate ();    // the controller hears the value again, as it would from a change
    else if (asText)
        parameter.setValue (Tyx::Variant (text, true), true);
    else
        parameter.setValue (Tyx::Variant (number), true);
    return true;
}

void ParamDocument::readParams (const Tyx::XmlNode& group, const ParamFinder& find, ParamReadPolicy policy)
{
    // adopt takes the iterator's creation reference; a group without an iterator reads nothing.
    Tyx::AutoPtr<Tyx::Iterator> children = Tyx::adopt (group.newIterator ());
    if (!children)
        return;
    while (Tyx::Object* object = children->next ())
    {
        // Children that are not XML nodes are passed over.
        auto* node = object->canCast (Tyx::XmlNode::metaClass) ? static_cast<Tyx::XmlNode*> (object) : nullptr;
        if (!node || node->getNameCString () != "PARAM")
            continue;
        // applyValue's answer is ignored, so one bad value does not stop the rest.
        if (Tyx::IParameter* parameter = find (node->getAttributeCString ("name")))
            applyValue (*parameter, node->getAttribute ("value"), policy);
    }
}

void ParamDocument::readParams (const Tyx::XmlNode& group, Tyx::Component& owner)
{
    // Uses the default policy: numbers only, with an equal value announced again.
    readParams (group, [&owner] (const Tyx::CString& name) { return owner.findParameter (name); }, {});
}

void ParamDocument::writeParam (Tyx::XmlNode& group, Tyx::IParameter& parameter, ParamWritePolicy policy)
{
    Tyx::XmlNode* node = group.addChildNode ("PARAM");
    // When no child node could be added, nothing is written for this parameter.
    if (!node)
        return;
    node->setAttribute ("name", parameter.getName ().str ());
    if (policy.textForStrings && parameter.getType () == Tyx::IParameter::kString)
    {
        Tyx::String text;
        parameter.toString (text);
        node->setAttribute (Tyx::String ("value"), text);
    }
    else
        node->setAttribute (Tyx::String ("value"), formatValue (parameter.getValue ().asDouble ()));
}

void ParamDocument::writeParams (Tyx::XmlNode& group, Tyx::Component& owner, const ParamFilter& take,
                                 ParamWritePolicy policy)
{
    // Parameters appear in the document in the component's list order.
    for (Tyx::int32 i = 0; i < owner.countParameters (); i++)
        if (Tyx::IParameter* parameter = owner.getParameterAt (i))
            if (take (*parameter))
                writeParam (group, *parameter, policy);
}

void ParamDocument::writeNumericParams (Tyx::XmlNode& group, Tyx::Component& owner)
{
    const auto persisted = [] (Tyx::IParameter& parameter) {
        return parameter.getState (Tyx::IParameter::kPersisted) && !isAlias (parameter);
    };
    writeParams (group, owner, persisted, {});
}

bool ParamDocument::isAlias (Tyx::IParameter& parameter)
{
    // An alias is recognised by whether it answers the IAliasParameter interface.
    return Tyx::UnknownPtr<Tyx::IAliasParameter> (&parameter).get () != nullptr;
}

bool ParamDocument::isPersistedAndNamed (Tyx::IParameter& parameter)
{
    // An unnamed parameter is left out, since readers find parameters by name.
    return parameter.getState (Tyx::IParameter::kPersisted) && !parameter.getName ().isEmpty ();
}

} // namespace Veltaron
