#pragma once

#include "app/components/Component.h"
#include "tyx/app/components/IRootComponent.h"
#include "tyx/gui/ITheme.h"

namespace Tyx {
class IAttributeList;
class ITranslationTable;
class IUrl;
class Url;
} // namespace Tyx

namespace Tyx {

/// The root of the component tree, named "root": the application's identity, its string table and theme. The
/// application object is its first child; its identity is filled by the application's constructor. The kernel's
/// "Runtime" hooks (order 900) start the tree after the GUI framework and end it before the GUI stops.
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
    /// The system's creator text, fetched on first use and kept.
    const String& getCreatorName ();

    /// Makes the locale manager's table of the program for the user's language current, read with the variables
    /// (each value as text); no table when the language has none. A table loaded before is unloaded. Always true.
    bool loadStringTable (const IAttributeList* variables);
    /// Hands the table loaded here back to the locale manager; the current table is then cleared.
    void unloadStringTable ();
    ITranslationTable* getStringTable () const;            ///< the current translation table, or null

    /// Loads the theme from the first place that applies (see findThemeLocation) and makes it current; false,
    /// with the current theme unchanged, when the theme manager cannot load it.
    bool loadTheme (const IUrl& url);
    /// Where loadTheme loads from: the url when it exists; "<bundle name>.<theme extension>" beside the bundle;
    /// the bundle with its extension replaced; "Contents/Resources/skin" and then "skin" inside the bundle;
    /// otherwise the resource "default.<theme extension>", taken without a check.
    void findThemeLocation (Url& location, const IUrl& url) const;
    /// Clears the current theme, then hands the theme loaded here back to the theme manager.
    void unloadTheme ();
    /// True while the GUI module's event loop is ending.
    bool isQuitting () const;

    /// The "Runtime" start-up: initializes the tree with the root's own IComponent as context; true on 0.
    bool startup ();
    /// The "Runtime" shut-down: terminates the tree, signals "destroyed" and releases the children.
    void shutdown ();

private:
    MutableCString applicationID;
    String company;
    String version;
    String generatorName;
    String creatorName;
    ITranslationTable* stringTable = nullptr;   ///< the locale manager's table while loaded here
    AutoPtr<ITheme> theme;                      ///< the theme loaded here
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
            theSingleton = made;
            RuntimeEnvironment::root ().addComponent (made);
        }
        return *theInstance;
    }
    /// The instance if it was made and lives, else null.
    static T* peekInstance () { return theInstance; }

protected:
    /// Only the instance clears the pointer: another object of the class (one a test makes) leaves it alone.
    ~ComponentSingleton ()
    {
        if (theSingleton == this)
        {
            theInstance = nullptr;
            theSingleton = nullptr;
        }
    }

private:
    static inline T* theInstance = nullptr;
    static inline ComponentSingleton* theSingleton = nullptr;  ///< the instance's own base, taken while it was whole
};

} // namespace Tyx
