#pragma once

#include "tyx/base/IUnknown.h"

#include <atomic>
#include <cstddef>

namespace Tyx {

/// The reference-counted implementation of IUnknown that every framework class derives from.
/// The creator holds the first reference; the last release destroys the object at once.
/// Objects live in the text library's heap (tyx_malloc); a failed allocation makes `new` answer null.
class Unknown : public IUnknown
{
public:
    Unknown () = default;
    Unknown (const Unknown&) {}                 ///< a copy is a new object: its count starts at 1 again
    Unknown& operator= (const Unknown&) { return *this; }
    virtual ~Unknown () = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override;
    uint32 release () override;

    int32 getRetainCount () const { return refCount.load (std::memory_order_acquire); }    ///< for diagnostics and tests

    static void* operator new (std::size_t size) noexcept;
    static void operator delete (void* block) noexcept;
    static void* operator new (std::size_t, void* place) noexcept { return place; }
    static void operator delete (void*, void*) noexcept {}

private:
    std::atomic<int32> refCount {1};
};

/// Holds one reference: the one it was given (a new object, an interface a factory handed over) or one it took.
template <class T>
class AutoPtr
{
public:
    AutoPtr () = default;
    AutoPtr (T* adopted) : ptr (adopted) {}                              ///< takes over the caller's reference
    AutoPtr (const AutoPtr& other) : ptr (other.ptr) { if (ptr) ptr->retain (); }
    AutoPtr (AutoPtr&& other) noexcept : ptr (other.ptr) { other.ptr = nullptr; }
    template <class D>
    AutoPtr (AutoPtr<D>&& other) noexcept : ptr (other.detach ()) {}
    ~AutoPtr () { release (); }

    AutoPtr& operator= (T* adopted)         { if (ptr != adopted) { release (); ptr = adopted; } return *this; }
    AutoPtr& operator= (const AutoPtr& other) { share (other.ptr); return *this; }
    AutoPtr& operator= (AutoPtr&& other) noexcept { if (this != &other) { release (); ptr = other.detach (); } return *this; }

    /// Takes a reference of its own to a borrowed pointer.
    AutoPtr& share (T* borrowed)
    {
        if (borrowed)
            borrowed->retain ();
        release ();
        ptr = borrowed;
        return *this;
    }

    void release ()
    {
        if (T* old = ptr)
        {
            ptr = nullptr;
            old->release ();
        }
    }

    T* detach () { T* p = ptr; ptr = nullptr; return p; }               ///< hands the reference to the caller
    T* get () const { return ptr; }
    T* operator-> () const { return ptr; }
    T& operator* () const { return *ptr; }
    operator T* () const { return ptr; }

private:
    T* ptr = nullptr;
};

/// Takes over a reference that a factory or `new` handed out: `AutoPtr<IUrl> url = adopt (CreateUrl ());`
template <class T>
[[nodiscard]] AutoPtr<T> adopt (T* handedOver)
{
    return AutoPtr<T> (handedOver);
}

/// Makes a new object whose first reference the holder keeps.
template <class T, class... Args>
[[nodiscard]] AutoPtr<T> makeAuto (Args&&... args)
{
    return AutoPtr<T> (new T (static_cast<Args&&> (args)...));
}

/// Holds the interface I of another object, found with queryInterface; owns the reference that added.
template <class I>
class UnknownPtr
{
public:
    UnknownPtr () = default;
    UnknownPtr (IUnknown* unknown) { assign (unknown); }
    UnknownPtr (const UnknownPtr& other) : ptr (other.ptr) { if (ptr) ptr->retain (); }
    ~UnknownPtr () { release (); }

    UnknownPtr& operator= (IUnknown* unknown) { assign (unknown); return *this; }
    UnknownPtr& operator= (const UnknownPtr& other)
    {
        if (other.ptr)
            other.ptr->retain ();
        release ();
        ptr = other.ptr;
        return *this;
    }

    void release ()
    {
        if (I* old = ptr)
        {
            ptr = nullptr;
            old->release ();
        }
    }

    I* get () const { return ptr; }
    I* operator-> () const { return ptr; }
    operator I* () const { return ptr; }

private:
    void assign (IUnknown* unknown)
    {
        void* found = nullptr;
        if (unknown && unknown->queryInterface (I::iid, &found) != kResultOk)
            found = nullptr;
        release ();
        ptr = static_cast<I*> (found);
    }

    I* ptr = nullptr;
};

} // namespace Tyx
