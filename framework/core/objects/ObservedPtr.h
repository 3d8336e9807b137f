#pragma once

#include "core/objects/Message.h"
#include "core/objects/Object.h"

#include <type_traits>

namespace Tyx {

/// A pointer that watches the object it points to: it holds no reference, and when the object signals
/// "destroyed" the pointer becomes null. Assigning another object stops watching the old one.
template <class T>
class ObservedPtr
{
public:
    ObservedPtr () = default;
    explicit ObservedPtr (T* object) { assign (object); }       ///< watches the object (null: nothing)
    ObservedPtr (const ObservedPtr& other) { assign (other.get ()); }
    ObservedPtr& operator= (const ObservedPtr& other) { assign (other.get ()); return *this; }
    ObservedPtr& operator= (T* object) { assign (object); return *this; }
    ~ObservedPtr () { assign (nullptr); }

    T* get () const { return watcher ? watcher->object : nullptr; }   ///< null once "destroyed" was signalled
    T* operator-> () const { return get (); }
    operator T* () const { return get (); }

    /// Stops watching the old object and watches the new one.
    void assign (T* object)
    {
        if (object == get ())
            return;
        if (watcher)
        {
            watcher->stop ();
            watcher = nullptr;
        }
        if (object)
        {
            watcher = makeAuto<Watcher> ();
            watcher->start (object);
        }
    }

private:
    /// The observer part: a small object of its own, so that the pointer can be copied and moved freely.
    class Watcher : public Object
    {
    public:
        T* object = nullptr;
        ISubject* subject = nullptr;

        ~Watcher () override { detachSignals (); }

        void start (T* target)
        {
            object = target;
            UnknownPtr<ISubject> asSubject (static_cast<IUnknown*> (toUnknown (target)));
            subject = asSubject;
            if (subject)
                subject->addObserver (this);
        }
        void stop ()
        {
            if (subject)
                subject->removeObserver (this);
            subject = nullptr;
            object = nullptr;
        }
        void notify (ISubject* from, IMessage& message) override
        {
            if (from == subject && isMessage (message, kDestroyed.str ()))
                stop ();
        }

    private:
        static IUnknown* toUnknown (T* target)
        {
            if constexpr (std::is_base_of_v<Object, T>)
                return target->asUnknown ();
            else
                return target;
        }
    };

    AutoPtr<Watcher> watcher;
};

} // namespace Tyx
