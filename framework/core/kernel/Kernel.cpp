#include "core/kernel/Kernel.h"

#include "core/objects/Message.h"
#include "core/uid/ClassFactory.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Tyx {

namespace {

// Both are constant-initialised, so the first registration from any source file's static initialiser finds them
// ready whatever the order in which the files' initialisers run.
std::atomic<Kernel*> processKernel {nullptr};
std::mutex processKernelLock;

const CString& deferDestructionID = GetConstantCString ("deferDestruction");

// The factory's create function for a class of the registry; the descriptor is the user data.
IUnknown* createRegisteredClass (const UID&, void* userData)
{
    Object* object = static_cast<MetaClass*> (userData)->createObject ();
    return object ? object->asUnknown () : nullptr;
}

} // namespace

Kernel& Kernel::instance ()
{
    if (Kernel* kernel = processKernel.load (std::memory_order_acquire))
        return *kernel;
    std::lock_guard<std::mutex> guard (processKernelLock);
    Kernel* kernel = processKernel.load (std::memory_order_relaxed);
    if (!kernel)
    {
        kernel = new Kernel;
        processKernel.store (kernel, std::memory_order_release);
    }
    return *kernel;
}

Kernel::Kernel () = default;

Kernel::~Kernel ()
{
    releaseKeptObjects ();
}

void Kernel::addInitializer (InitializeFunction function, int32 order, const char* name)
{
    if (!function)
        return;
    auto position = std::find_if (initializers.begin (), initializers.end (),
                                  [order] (const Initializer& entry) { return entry.order > order; });
    initializers.insert (position, {function, order, name ? name : "", false});
}

void Kernel::addTerminator (TerminateFunction function, int32 order)
{
    if (!function)
        return;
    auto position = std::find_if (terminators.begin (), terminators.end (),
                                  [order] (const Terminator& entry) { return entry.order > order; });
    terminators.insert (position, {function, order, false});
}

bool Kernel::initialize ()
{
    // A start-up function may register further ones, before or after itself: each function runs once, the
    // first pending one in order next.
    for (;;)
    {
        auto pending = std::find_if (initializers.begin (), initializers.end (),
                                     [] (const Initializer& entry) { return !entry.ran; });
        if (pending == initializers.end ())
            break;
        pending->ran = true;
        InitializeFunction function = pending->function;
        if (!function ())
            return false;
    }
    std::vector<Initializer> ().swap (initializers);
    return true;
}

void Kernel::terminate ()
{
    // The same for shut-down functions, walked from the last.
    for (;;)
    {
        auto pending = std::find_if (terminators.rbegin (), terminators.rend (),
                                     [] (const Terminator& entry) { return !entry.ran; });
        if (pending == terminators.rend ())
            break;
        pending->ran = true;
        TerminateFunction function = pending->function;
        function ();
    }

    releaseKeptObjects ();
    std::vector<Terminator> ().swap (terminators);
    std::vector<Initializer> ().swap (initializers);
    classRegistry.removeAll ();
    deferredDestroyer.detachSignals ();     // what is still queued for it goes, with the objects it carries

    Kernel* self = this;
    if (processKernel.compare_exchange_strong (self, nullptr))
        delete this;
}

void Kernel::keepAlive (Object* object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> guard (keptObjectsLock);
    keptObjects.push_back (object);
}

int32 Kernel::countKeptObjects () const
{
    std::lock_guard<std::mutex> guard (keptObjectsLock);
    return static_cast<int32> (keptObjects.size ());
}

void Kernel::releaseKeptObjects ()
{
    // A released object may hand new objects over while it goes; those are released after it, in turn.
    for (;;)
    {
        std::vector<Object*> releasing;
        {
            std::lock_guard<std::mutex> guard (keptObjectsLock);
            releasing.swap (keptObjects);
        }
        if (releasing.empty ())
            break;
        for (Object* object : releasing)
            object->release ();
    }
}

void Kernel::deferDestruction (Object* object)
{
    if (!object)
        return;
    Message* message = new Message (deferDestructionID, Variant (object->asUnknown ()));
    if (!message)
    {
        keepAlive (object);     // cannot go later, must not go now: it goes at shut-down
        return;
    }
    message->post (&deferredDestroyer, 0);
    object->release ();
}

bool Kernel::registerPublicClasses (ClassFactory& factory, const char* vendor)
{
    factory.setAttributeProvider (&KernelAttributeProvider::instance ());
    const char* wantedVendor = vendor ? vendor : "Tyx";

    bool registered = false;
    for (int32 i = 0; i < classRegistry.countClasses (); i++)
    {
        MetaClass* type = classRegistry.getClass (i);
        if (type->getUID ().isNull ())
            continue;

        // "Vendor:Sub-category", "Vendor", or nothing (then the vendor is "Tyx")
        const char* category = type->getCategory () ? type->getCategory () : "";
        MutableCString vendorPart ("Tyx");
        const char* subCategory = "";
        if (*category)
        {
            if (const char* colon = std::strchr (category, ':'))
            {
                vendorPart.empty ();
                vendorPart.append (category, static_cast<int32> (colon - category));
                subCategory = colon + 1;
            }
            else
                vendorPart = category;
        }
        if (std::strcmp (vendorPart.str (), wantedVendor) != 0)
            continue;

        ClassDescription description;
        description.classID = type->getUID ();
        description.category = String (vendorPart.str ());
        description.name = String (type->getPersistentName ());
        description.subCategory = String (subCategory);
        if (factory.registerClass (description, &createRegisteredClass, type))
            registered = true;
    }
    return registered;
}

//------------------------------------------------------------------------------------------------------------------

KernelInitializer::KernelInitializer (Kernel::InitializeFunction function, int32 order, const char* name)
: function (function), order (order), name (name)
{
    Kernel::instance ().addInitializer (function, order, name);
}

KernelTerminator::KernelTerminator (Kernel::TerminateFunction function, int32 order)
: function (function), order (order)
{
    Kernel::instance ().addTerminator (function, order);
}

} // namespace Tyx
