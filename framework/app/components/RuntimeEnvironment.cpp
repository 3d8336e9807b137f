#include "app/components/RuntimeEnvironment.h"

namespace Tyx {

Object* RuntimeEnvironment::createNewObject (MetaClass&)
{
    return nullptr;
}
MetaClass RuntimeEnvironment::metaClass (&Component::metaClass, "RuntimeEnvironment", nullptr, nullptr, true);

namespace {
// Made by the static initialisers: its constructor needs no module, so it exists before main and before any
// kernel hook. Never destroyed: modules ended at exit must not be called from its destructor.
RuntimeEnvironment& theRoot = RuntimeEnvironment::root ();
} // namespace

RuntimeEnvironment::RuntimeEnvironment () : Component (String ("root")) {}

RuntimeEnvironment& RuntimeEnvironment::root ()
{
    // Made on first use, so a singleton asked for by another file's static initialiser still finds it.
    static RuntimeEnvironment* instance = new RuntimeEnvironment;
    return *instance;
}

tresult RuntimeEnvironment::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IRootComponent> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

void RuntimeEnvironment::getApplicationInfo (String info[4])
{
    String id;
    applicationID.toString (id);
    info[0] = id;
    info[1] = getTitle ();
    info[2] = version;
    info[3] = company;
}

const String& RuntimeEnvironment::getGeneratorName ()
{
    if (generatorName.isEmpty ())
    {
        generatorName = getTitle ();
        generatorName.append (String ("/"));
        generatorName.append (version);
    }
    return generatorName;
}

} // namespace Tyx
