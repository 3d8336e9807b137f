#include "core/diagnostics/FormatterFactory.h"

#include <cstring>

namespace Tyx {

namespace {

// Made on the first registration, which happens in some static initialiser: no order between files can be
// relied on, so it is made on demand (the language guards that against two threads) and, made before the
// first factory is complete, it is destroyed only after every factory at exit.
FormatterFactory::Registry& registry ()
{
    static FormatterFactory::Registry factories;
    return factories;
}

} // namespace

FormatterFactory::FormatterFactory (const char* name)
: name (name ? name : "")
{
    addFactory (this);
}

void FormatterFactory::addFactory (FormatterFactory* factory)
{
    if (factory)
        registry ().push_back (factory);
}

const FormatterFactory::Registry& FormatterFactory::getFactories ()
{
    return registry ();
}

IFormatter* FormatterFactory::createFormatter (const char* name)
{
    const char* wanted = name ? name : "";
    for (const FormatterFactory* factory : registry ())
        if (std::strcmp (factory->name, wanted) == 0)
            return factory->create ();
    return nullptr;
}

} // namespace Tyx
