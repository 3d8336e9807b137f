#pragma once

#include "core/containers/Iterator.h"

namespace Tyx {

/// An iterator over another whose next and previous answer what the resolver makes of the element reached
/// (null when there is none, or when the resolver answers null); first, last and done are the inner one's.
/// The resolver is a type with a static `Object* resolve (Object*)`.
template <class Resolver>
class ResolvingIterator : public IteratorDelegate
{
public:
    explicit ResolvingIterator (Iterator* adopted) : IteratorDelegate (adopted) {}   ///< takes over the reference

    Object* next () override
    {
        Object* element = IteratorDelegate::next ();
        return element ? Resolver::resolve (element) : nullptr;
    }
    Object* previous () override
    {
        Object* element = IteratorDelegate::previous ();
        return element ? Resolver::resolve (element) : nullptr;
    }
};

} // namespace Tyx
