// Feeds the program's documents to their readers, the first byte choosing which: the preferences ("Orvantix
// YVM.xml", applied to a component's persisted parameters), a preset file (its first "PGROUP" applied as the
// displays and strips apply one), or a scene or per-model settings document (every group below the root read
// into a component, strip groups named as the mixer names them). A document is applied or refused, changing
// nothing; none crashes, leaks or reaches undefined behaviour.

#include "FuzzSupport.h"
#include "app/components/Component.h"
#include "controlpanel/app/AppPreferences.h"
#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IParameter.h"

#include <functional>

namespace {

/// A component with parameters of the kinds the documents carry.
class Owner : public Tyx::Component
{
public:
    Owner ()
    {
        getParameters ().addParam ("AlwayonTop", 1000)->setState (Tyx::IParameter::kPersisted, true);
        getParameters ().addFloat ("level", 1001, 0, 1)->setState (Tyx::IParameter::kPersisted, true);
        getParameters ().addInteger (-10, 10, "eqlg", 1002)->setState (Tyx::IParameter::kPersisted, true);
        getParameters ().addString ("name", 1003)->setState (Tyx::IParameter::kPersisted, true);
        getParameters ().addList ("fxtype", 1004);
    }
};

/// Reads every group below the node into the owner, nested containers included (to a bounded depth).
void readGroups (const Tyx::XmlNode& node, Owner& owner, int depth)
{
    using Veltaron::MixerDocuments;
    if (depth > 8)
        return;
    Veltaron::ParamDocument::readParams (node, owner);
    for (const char* container : {MixerDocuments::kGroup, MixerDocuments::kGroupParent})
        MixerDocuments::forEachChild (node, container, [&] (const Tyx::XmlNode& child) {
            (void) MixerDocuments::parseStripIndex (child.getAttribute ("name"));
            readGroups (child, owner, depth + 1);
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using Veltaron::MixerDocuments;
    if (size < 1)
        return 0;
    const std::string path = Tyx::Fuzzing::writeScratchFile ("document.xml", data + 1, size - 1);
    Tyx::Url file;
    if (path.empty () || !file.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile))
        return 0;
    auto owner = Tyx::makeAuto<Owner> ();
    switch (data[0] % 3)
    {
        case 0:
            Veltaron::AppPreferences::load (file, *owner);
            break;
        case 1:
            (void) MixerDocuments::applyPresetFile (file, [&] (const Tyx::XmlNode& group) {
                MixerDocuments::applyChangedValues (group, [&] (const Tyx::CString& name) {
                    return owner->findParameter (name);
                });
                Veltaron::ParamDocument::readParams (group, *owner);
            });
            break;
        default:
        {
            Tyx::AutoPtr<Tyx::XmlNode> root;
            if (MixerDocuments::readDocument (file, root) == MixerDocuments::kRead && root)
                readGroups (*root, *owner, 0);
            break;
        }
    }
    return 0;
}
