#pragma once

#include "core/objects/MetaClass.h"
#include "core/objects/Object.h"

#include <mutex>
#include <vector>

namespace Tyx {

class ClassFactory;

/// The one process-wide record that orders start-up and shut-down: the start-up and shut-down functions that
/// source files register, the singletons kept alive until shut-down, the class registry and the receiver of
/// deferred destructions.
class Kernel
{
public:
    using InitializeFunction = bool (*) ();
    using TerminateFunction = void (*) ();

    /// The process-wide kernel, made on the first call (the first static registration) and safe to reach first
    /// from two threads at once.
    static Kernel& instance ();

    /// A kernel of its own, not the process-wide one: what tests drive.
    Kernel ();
    ~Kernel ();
    Kernel (const Kernel&) = delete;
    Kernel& operator= (const Kernel&) = delete;

    /// Adds a start-up function after those of lower or equal order.
    void addInitializer (InitializeFunction function, int32 order, const char* name);
    /// Adds a shut-down function after those of lower or equal order (they run in the reverse order).
    void addTerminator (TerminateFunction function, int32 order);

    /// Runs the start-up functions in ascending order; the first that answers false stops the walk and makes
    /// this answer false (the list is kept). When all succeeded, the list is emptied.
    bool initialize ();
    /// Runs the shut-down functions in descending order (equal orders: later registration first), releases
    /// the kept objects in the order they were handed over, and empties every list and the class registry.
    /// The process-wide kernel then frees itself: the next instance() starts an empty one.
    void terminate ();

    MetaClassRegistry& getClassRegistry () { return classRegistry; }

    /// Keeps the object alive until terminate; takes over the caller's reference. Safe from any thread.
    void keepAlive (Object* object);
    /// Takes over the caller's reference and releases it on a later turn of the message loop.
    void deferDestruction (Object* object);

    /// Registers every class of the registry that has a class ID and whose category names the vendor
    /// ("Tyx" when null) with the factory; true when at least one was registered.
    bool registerPublicClasses (ClassFactory& factory, const char* vendor = nullptr);

    int32 countInitializers () const { return static_cast<int32> (initializers.size ()); }   ///< until a start-up succeeds
    int32 countTerminators () const { return static_cast<int32> (terminators.size ()); }
    int32 countKeptObjects () const;

private:
    /// Receives the messages that carry deferred destructions; the object goes with the delivered message.
    class DeferredDestroyer : public Object
    {
    public:
        ~DeferredDestroyer () override { detachSignals (); }
        // IObserver
        void notify (ISubject*, IMessage&) override {}
    };

    struct Initializer
    {
        InitializeFunction function;
        int32 order;
        const char* name;
        bool ran;       ///< called already in this walk
    };

    struct Terminator
    {
        TerminateFunction function;
        int32 order;
        bool ran;
    };

    std::vector<Object*> keptObjects;       // owns one reference each
    mutable std::mutex keptObjectsLock;
    DeferredDestroyer deferredDestroyer;
    MetaClassRegistry classRegistry;
    std::vector<Initializer> initializers;  // ascending order
    std::vector<Terminator> terminators;    // ascending order

    void releaseKeptObjects ();
};

/// A start-up function that a source file registers from its static initialiser.
struct KernelInitializer
{
    KernelInitializer (Kernel::InitializeFunction function, int32 order, const char* name);

    Kernel::InitializeFunction function;
    int32 order;
    const char* name;
};

/// A shut-down function that a source file registers from its static initialiser.
struct KernelTerminator
{
    KernelTerminator (Kernel::TerminateFunction function, int32 order);

    Kernel::TerminateFunction function;
    int32 order;
};

} // namespace Tyx
