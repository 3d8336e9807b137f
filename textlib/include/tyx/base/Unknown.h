#pragma once

#include "tyx/base/IUnknown.h"

#include <atomic>
#include <cstddef>
#include <type_traits>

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
    AutoPtr (std::nullptr_t) {}                                          ///< holds nothing
    /// Takes over the caller's reference; explicit, so that a hand-over shows: `adopt (CreateX ())`.
    explicit AutoPtr (T* adopted) : ptr (adopted) {}
    AutoPtr (const AutoPtr& other) : ptr (other.ptr) { if (ptr) ptr->retain (); }
    AutoPtr (AutoPtr&& other) noexcept : ptr (other.ptr) { other.ptr = nullptr; }
    template <class D> requires std::is_convertible_v<D*, T*>
    AutoPtr (AutoPtr<D>&& other) noexcept : ptr (other.detach ()) {}
    /// Shares the object of a holder of a derived type (without this, the raw pointer would be adopted).
    template <class D> requires std::is_convertible_v<D*, T*>
    AutoPtr (const AutoPtr<D>& other) : ptr (other.get ()) { if (ptr) ptr->retain (); }
    ~AutoPtr () { release (); }

    AutoPtr& operator= (T* pointer) = delete;                            ///< say `adopt (pointer)` or `share (pointer)`
    AutoPtr& operator= (std::nullptr_t) { release (); return *this; }    ///< releases what it held
    AutoPtr& operator= (const AutoPtr& other) { share (other.ptr); return *this; }
    AutoPtr& operator= (AutoPtr&& other) noexcept { if (this != &other) { release (); ptr = other.detach (); } return *this; }
    /// Shares the object of a holder of a derived type.
    template <class D> requires std::is_convertible_v<D*, T*>
    AutoPtr& operator= (const AutoPtr<D>& other) { share (other.get ()); return *this; }
    /// Takes the reference of a holder of a derived type.
    template <class D> requires std::is_convertible_v<D*, T*>
    AutoPtr& operator= (AutoPtr<D>&& other) noexcept { release (); ptr = other.detach (); return *this; }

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

    [[nodiscard]] T* detach () { T* p = ptr; ptr = nullptr; return p; } ///< hands the reference to the caller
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

/// Takes a reference of its own to a borrowed object, held until the holder goes: a call that may drop the
/// object's other references (an observer letting go, a window closing) keeps it alive until it returns.
/// `const auto self = retained (this);`
template <class T>
[[nodiscard]] AutoPtr<T> retained (T* borrowed)
{
    AutoPtr<T> holder;
    holder.share (borrowed);
    return holder;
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
