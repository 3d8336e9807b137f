#pragma once

#include "app/components/Component.h"
#include "tyx/app/components/IRootComponent.h"

namespace Tyx {

/// The root of the component tree, named "root": the application's identity. The application object is its
/// first child; its identity is filled by the application's constructor.
class RuntimeEnvironment : public Component, public IRootComponent
{
    TYX_DECLARE_CLASS (RuntimeEnvironment, Component)

public:
    RuntimeEnvironment ();                                  ///< named "root", empty title and identity

    /// The one root, made before main and never destroyed (static destructors may still reach it).
    static RuntimeEnvironment& root ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IRootComponent
    void getApplicationInfo (String info[4]) override;

    ITheme* getTheme () override { return Component::getTheme (); }    ///< the current theme

    void setApplicationID (const CString& id) { applicationID = id; }  ///< e.g. "OXcontrolpanel"
    const CString& getApplicationID () const { return applicationID; } ///< empty until set
    void setCompany (const String& text) { company = text; }           ///< the maker's name
    void setVersion (const String& text) { version = text; }           ///< the version text
    /// The title, a slash and the version text, made on first use and kept.
    const String& getGeneratorName ();

private:
    MutableCString applicationID;
    String company;
    String version;
    String generatorName;
};

/// A process-wide component made on first use as a child of the root; the root owns it. Derive T from it.
template <class T>
class ComponentSingleton
{
public:
    /// The one instance, made and added to the root on first use.
    static T& instance ()
    {
        if (!theInstance)
        {
            T* made = new T;
            theInstance = made;
            RuntimeEnvironment::root ().addComponent (made);
        }
        return *theInstance;
    }
    /// The instance if it was made and lives, else null.
    static T* peekInstance () { return theInstance; }

protected:
    ~ComponentSingleton () { theInstance = nullptr; }

private:
    static inline T* theInstance = nullptr;
};

} // namespace Tyx
