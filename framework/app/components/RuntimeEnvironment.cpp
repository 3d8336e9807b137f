/*
 * Implements the process-wide root component: one instance made on first use and never destroyed,
 * started and ended by a kernel initializer and terminator. It loads the application's string
 * table through the locale manager and installs it as the translation table; it also finds, loads
 * and makes current the theme through the theme manager. Texts such as the generator and creator
 * names are built on first request and kept. shutdown first terminates the tree, then signals
 * kDestroyed, then empties it.
 */
#include "app/components/RuntimeEnvironment.h"

#include "app/components/CurrentTheme.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/core/filetypes/FileType.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "tyx/TextLib.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"
#include "tyx/xml/IStringDictionary.h"

namespace Tyx {

// The meta class makes no instances; root is the only way to an instance.
Object* RuntimeEnvironment::createNewObject (MetaClass&)
{
    return nullptr;
}
MetaClass RuntimeEnvironment::metaClass (&Component::metaClass, "RuntimeEnvironment", nullptr, nullptr, true);

namespace {
// Made by the static initialisers: its constructor needs no module, so it exists before main and before any
// kernel hook. Never destroyed: modules ended at exit must not be called from its destructor.
RuntimeEnvironment& theRoot = RuntimeEnvironment::root ();

// The initializer gets startup's answer.
bool startRuntime ()
{
    return RuntimeEnvironment::root ().startup ();
}

void endRuntime ()
{
    RuntimeEnvironment::root ().shutdown ();
}

// Startup and shutdown are registered with the kernel's initializers and terminators, both under
// the value 900.
const KernelInitializer runtimeInitializer (&startRuntime, 900, "Runtime");
const KernelTerminator runtimeTerminator (&endRuntime, 900);

/// True when the file system reports the item there.
bool exists (const IUrl& url)
{
    IFileSystem* fileSystem = GetFileSystem ();
    // Without a file system, or with an empty url, the answer is false and nothing is looked up.
    return fileSystem && !url.isEmpty () && fileSystem->exists (url);
}

} // namespace

// Named "root" with an empty title, so getTitle gives "root" until a title is set.
RuntimeEnvironment::RuntimeEnvironment () : Component (String ("root")) {}

RuntimeEnvironment& RuntimeEnvironment::root ()
{
    // Made on first use, so a singleton asked for by another file's static initialiser still finds it.
    static RuntimeEnvironment* instance = new RuntimeEnvironment;
    return *instance;
}

tresult RuntimeEnvironment::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IRootComponent> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

// The caller supplies at least four strings: id, title, version and company.
void RuntimeEnvironment::getApplicationInfo (String info[4])
{
    String id;
    applicationID.toString (id);
    info[0] = id;
    info[1] = getTitle ();
    info[2] = version;
    info[3] = company;
}

const String& RuntimeEnvironment::getGeneratorName ()
{
    // Built once and kept: title "Foo" and version "2.1" give "Foo/2.1", and later title changes
    // do not reach it.
    if (generatorName.isEmpty ())
    {
        generatorName = getTitle ();
        generatorName.append (String ("/"));
        generatorName.append (version);
    }
    return generatorName;
}

const String& RuntimeEnvironment::getCreatorName ()
{
    // Without the system service the name stays empty, so the next call tries again.
    if (creatorName.isEmpty ())
        if (ISystem* system = GetSystem ())
            system->getCreatorText (creatorName);
    return creatorName;
}

//------------------------------------------------------------------------------------------------------------------
// String table
//------------------------------------------------------------------------------------------------------------------

bool RuntimeEnvironment::loadStringTable (const IAttributeList* variables)
{
    // The old table goes first; without a locale manager the answer is still true, but no table is
    // then loaded.
    unloadStringTable ();
    ILocaleManager* locale = GetLocaleManager ();
    if (!locale)
        return true;
    AutoPtr<IStringDictionary> values = adopt (CreateStringDictionary ());
    for (int32 i = 0; values && variables && i < variables->count (); i++)
    {
        MutableCString name;
        Variant value;
        String text;
        // Only variables with an id and a value that converts to text go into the dictionary; a
        // null dictionary or list adds none.
        if (variables->getIDAt (name, i) && variables->getValueAt (value, i) && value.toString (text))
            values->append (String (name), text);
    }
    stringTable = locale->loadStrings (GetCurrentModuleRef (), applicationID, values);
    setTranslationTable (stringTable);
    return true;
}

void RuntimeEnvironment::unloadStringTable ()
{
    // The member is cleared before unloading, and the global translation table is cleared only
    // when it is still this table, so a table installed elsewhere stays.
    ITranslationTable* table = stringTable;
    stringTable = nullptr;
    if (getTranslationTable () == table)
        clearTranslationTable ();
    if (table)
        if (ILocaleManager* locale = GetLocaleManager ())
            locale->unloadStrings (table);
}

ITranslationTable* RuntimeEnvironment::getStringTable () const
{
    // This is the global translation table, which may not be the one this object loaded.
    return getTranslationTable ();
}

//------------------------------------------------------------------------------------------------------------------
// Theme
//------------------------------------------------------------------------------------------------------------------

void RuntimeEnvironment::findThemeLocation (Url& location, const IUrl& url) const
{
    IThemeManager* themes = GetThemeManager ();
    const String extension = themes ? themes->getThemeFileType ().getExtension () : String ();

    // Search order: the given url; a folder beside the bundle named after it plus the theme's
    // extension; the bundle path with the extension replaced; the "Contents/Resources/skin" and
    // "skin" folders inside the bundle; then the resource "default". Without a theme manager the
    // extension is empty.
    if (exists (url))
    {
        location.assign (url);
        return;
    }

    Url bundle;
    IExecutableLoader* loader = GetExecutableLoader ();
    if (loader && loader->getImage (bundle, GetCurrentModuleRef ()) && !bundle.isEmpty ())
    {
        String bundleName;
        bundle.getName (bundleName, false);

        // Beside the bundle, named after it.
        Url beside (bundle);
        beside.ascend ();
        // A copy of the name gets ".<extension>", so a bundle named B gives the folder
        // "B.<extension>".
        beside.descend (String (bundleName).append (String (".")).append (extension), IUrl::kFolder);
        if (exists (beside))
        {
            location = beside;
            return;
        }

        // The bundle's own place with the theme's extension.
        Url replaced (bundle);
        replaced.setType (IUrl::kFile);
        replaced.setExtension (extension, true);
        if (exists (replaced))
        {
            location = replaced;
            return;
        }

        for (const char* inside : {"Contents/Resources/skin", "skin"})
        {
            Url skin (bundle);
            skin.descend (String (inside), IUrl::kFolder);
            if (exists (skin))
            {
                location = skin;
                return;
            }
        }
    }

    // The resource fallback is taken without checking that it exists.
    ResourceUrl fallback (String ("default"), IUrl::kFile);
    fallback.setExtension (extension, false);
    location = fallback;
}

bool RuntimeEnvironment::loadTheme (const IUrl& url)
{
    IThemeManager* themes = GetThemeManager ();
    if (!themes)
        return false;
    Url location;
    findThemeLocation (location, url);
    ITheme* loaded = nullptr;
    // On failure or a null theme, the previous theme stays loaded and current.
    if (themes->loadTheme (loaded, location, applicationID, getTranslationTable (), GetCurrentModuleRef ())
            != kResultOk
        || !loaded)
        return false;
    // The new theme becomes current before the old one is unloaded, so the current theme never
    // points at an unloaded one.
    AutoPtr<ITheme> previous = std::move (theme);
    theme = adopt (loaded);
    setCurrentTheme (theme);
    if (previous)
        themes->unloadTheme (previous);
    return true;
}

void RuntimeEnvironment::unloadTheme ()
{
    // Moved out, so the member is empty before the manager unloads it; the current theme is
    // cleared only when it is this one.
    AutoPtr<ITheme> loaded = std::move (theme);
    if (!loaded)
        return;
    if (getCurrentTheme () == loaded)
        setCurrentTheme (nullptr);
    if (IThemeManager* themes = GetThemeManager ())
        themes->unloadTheme (loaded);
}

bool RuntimeEnvironment::isQuitting () const
{
    IGUI* gui = GetGUI ();
    return gui && gui->isQuitting ();
}

//------------------------------------------------------------------------------------------------------------------
// Start-up and shut-down
//------------------------------------------------------------------------------------------------------------------

bool RuntimeEnvironment::startup ()
{
    // The root passes itself as the context, so every component in the tree gets the root as its
    // context.
    return initialize (static_cast<IComponent*> (this)) == kResultOk;
}

void RuntimeEnvironment::shutdown ()
{
    // Order: the tree is terminated, observers then receive kDestroyed, and removeAll runs last.
    terminate ();
    AutoPtr<Message> destroyed = makeAuto<Message> (kDestroyed);
    signal (*destroyed);
    removeAll ();
}

} // namespace Tyx
