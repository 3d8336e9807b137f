#pragma once

#include "core/diagnostics/IFormatter.h"

#include <vector>

namespace Tyx {

/// Makes a formatter by its registered name ("System.Percent", "Media.FaderGain", ...). Factories are static
/// objects that register themselves when constructed; they are never unregistered.
class FormatterFactory
{
public:
    using Registry = std::vector<FormatterFactory*>;

    /// Keeps the name (not copied) and appends the factory to the registry.
    explicit FormatterFactory (const char* name);
    FormatterFactory (const FormatterFactory&) = delete;
    FormatterFactory& operator= (const FormatterFactory&) = delete;

    /// A new formatter (one reference, the caller's), or null.
    virtual IFormatter* create () const = 0;

    const char* getName () const { return name; }

    /// A new formatter from the first factory registered under exactly that name (null counts as empty), or
    /// null when there is none.
    static IFormatter* createFormatter (const char* name);
    /// Every factory in registration order.
    static const Registry& getFactories ();
    /// Appends a factory to the registry (construction does this already).
    static void addFactory (FormatterFactory* factory);

protected:
    ~FormatterFactory () = default;     ///< factories live until the end of the program

private:
    const char* name;
};

/// The factory of formatters of class T (made with new T, count 1).
template <class T>
class TFormatterFactory : public FormatterFactory
{
public:
    explicit TFormatterFactory (const char* name) : FormatterFactory (name) {}

    IFormatter* create () const override { return static_cast<IFormatter*> (new T); }
};

} // namespace Tyx
