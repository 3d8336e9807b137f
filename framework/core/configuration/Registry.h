#pragma once

#include "core/configuration/IRegistry.h"
#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "core/attributes/PersistentAttributes.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class IUrl;
class String;
class XmlSettings;

namespace Configuration {

/// The configuration values of the program: each section a settings section, each key an entry of its
/// values. Held in memory only; a ConfigurationSaver carries single values into the settings file.
/// Scripts reach it as the application's "Configuration" and call "getValue" (section, key).
class Registry : public Object, public IRegistry, public Singleton<Registry>
{
    TYX_DECLARE_CLASS (Registry, Object)

public:
    Registry ();
    Registry (const Registry&) = delete;
    Registry& operator= (const Registry&) = delete;
    ~Registry () override;      ///< announces "destroyed"

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IRegistry
    /// Stores the value (an object as a clone, creating section and values as needed) and signals "changed"
    /// with the section and the key as texts.
    void setValue (const CString& section, const CString& key, const Variant& value) override;
    /// The value; reading a section that does not exist leaves it behind, empty.
    bool getValue (Variant& value, const CString& section, const CString& key) override;

    /// Stores the value only when the key has none yet; nothing is announced.
    void setDefault (const CString& section, const CString& key, const Variant& value);
    void setDefault (const CString& section, const CString& key, int32 value);
    void setDefault (const CString& section, const CString& key, bool value);
    void setDefault (const CString& section, const CString& key, double value);
    void setDefault (const CString& section, const CString& key, const String& value);

    /// The value as an integer (a double truncated; other kinds 0); out is written only when the key exists.
    bool getInt (int32& out, const CString& section, const CString& key);
    /// The value as a flag (a non-zero number); out is written only when the key exists.
    bool getBool (bool& out, const CString& section, const CString& key);
    /// The value as a double (other kinds 0.0); out is written only when the key exists.
    bool getDouble (double& out, const CString& section, const CString& key);
    /// The value as a text (other kinds empty); out is written only when the key exists.
    bool getString (String& out, const CString& section, const CString& key);

    Object* clone () const override;        ///< a registry with copies of the values, announcing to nobody

    // IObject
    bool invokeMethod (Variant& result, Message& call) override;   ///< "getValue" (section, key)

private:
    XmlSettings* settings;                  ///< owned; never written to a file
};

/// The entries of a configuration file (archive element "Configuration"): each id is a section, ".", and a
/// key. Loading puts every entry into the process-wide registry.
class Loader : public PersistentAttributes
{
    TYX_DECLARE_CLASS (Loader, PersistentAttributes)

public:
    Loader () = default;

    /// Reads the entries, then hands each one to the registry, split at its last "."; ids without "." are
    /// left out.
    bool load (const Storage& storage) override;

    /// Reads a configuration file (an XML archive whose root is "Configuration") and applies it; false when
    /// it cannot be opened or read.
    static bool loadFromFile (const IUrl& url);
};

/// Follows one section and key of a registry and announces "changed" (no arguments) to its own observers
/// whenever the registry announces a change of them.
class Value : public Object
{
public:
    /// Observes the registry (null: the process-wide one) from now on.
    Value (const CString& section, const CString& key, Registry* registry = nullptr);
    Value (const Value&) = delete;
    Value& operator= (const Value&) = delete;
    ~Value () override;

    const CString& getSection () const { return section; }
    const CString& getKey () const { return key; }

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

private:
    MutableCString section;
    MutableCString key;
    Registry* registry;                     ///< observed, borrowed; null once it announced "destroyed"
};

} // namespace Configuration
} // namespace Tyx
