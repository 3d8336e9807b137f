#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ObjectList.h"
#include "core/objects/Object.h"
#include "tyx/strings/String.h"

namespace Tyx {

class Attributes;
class Settings;
class SignalSink;

/// An object whose state lives outside the settings and is copied in before the settings are written
/// (flush) and taken back after they were read (restore).
class ISettingsSaver : public IUnknown
{
public:
    virtual void restore (Settings& settings) = 0;         ///< takes its state from the settings
    virtual void flush (Settings& settings) = 0;           ///< copies its state into the settings

    static constexpr UIDBytes iid = uidFromText ("{F374B83A-5841-4512-B876-C145A49AD528}");
};

/// Application settings: named sections, each a path with a list of values. Savers registered with the
/// settings copy their state in and out; an auto-saving settings object writes itself whenever the settings
/// channel asks every settings object to (signalAutoSave). The base keeps the sections in memory only; a
/// subclass decides where they are stored (XmlSettings: a file).
class Settings : public Object
{
    TYX_DECLARE_CLASS (Settings, Object)

public:
    /// Load checks of `flags`.
    enum Flags : int32
    {
        kCheckName = 1 << 0,        ///< the stored name must equal the settings name
        kCheckVersion = 1 << 1,     ///< the stored version must equal the settings version
        kCheckLanguage = 1 << 2     ///< the stored language must be the current one (and it is written)
    };

    static constexpr char kChannel[] = "Tyx.Settings";             ///< where auto-save requests are broadcast
    static constexpr char kAutoSaveMessage[] = "AutoSaveSettings"; ///< the request every auto-saving object answers

    /// One section: a path and its values (made when the first value is written).
    class Section : public Object
    {
        TYX_DECLARE_CLASS (Section, Object)

    public:
        explicit Section (const String& path = String ());     ///< no attributes
        Section (const Section& other);                         ///< the same path and a copy of the attributes
        ~Section () override;

        const String& getPath () const { return path; }
        /// The values, or null while none were written; borrowed.
        Attributes* getAttributes () const { return attributes; }
        /// The values, made when missing; borrowed. Null only when memory ran out.
        Attributes& getOrCreateAttributes ();
        /// Takes over the list's reference (null removes the values).
        void setAttributes (Attributes* list);
        /// No values: no attribute list, or an empty one.
        bool isEmpty () const;

        int32 compare (const Object& other) const override;    ///< by path, letter case counting
        Object* clone () const override;                        ///< the copy
        bool load (const Storage& storage) override;            ///< "path", then the first queued Attributes
        bool save (const Storage& storage) const override;      ///< "path", then the attributes queued under ""

    private:
        String path;
        Attributes* attributes = nullptr;   ///< owned; null until a value is written
    };

    /// Empty folders, the name and version, flags kCheckName | kCheckVersion, no sections, no savers,
    /// auto-save off.
    explicit Settings (const String& name = String (), int32 version = 1);
    Settings (const Settings&) = delete;
    Settings& operator= (const Settings&) = delete;
    ~Settings () override;      ///< turns auto-save off; every saver must have been removed before

    /// The process-wide settings (an XmlSettings with auto-save on), made on first use and kept alive by the
    /// kernel until shut-down.
    static Settings& instance ();

    const String& getName () const { return name; }
    int32 getVersion () const { return version; }
    const String& getFolder1 () const { return folder1; }
    const String& getFolder2 () const { return folder2; }
    int32 getFlags () const { return flags; }
    void setFlags (int32 value) { flags = value; }                 ///< kCheckName, kCheckVersion, kCheckLanguage

    /// Forgets both folder names; sets name and version.
    void setName (const String& newName, int32 newVersion);
    /// Sets the two sub-folder names, the name and the version.
    void setLocation (const String& newFolder1, const String& newFolder2, const String& newName, int32 newVersion);

    /// Listens on the settings channel (true) or stops listening (false).
    void enableAutoSave (bool state);
    bool isAutoSaveEnabled () const { return autoSaveSink != nullptr; }
    /// Asks every settings object with auto-save on to flush itself, before returning.
    static void signalAutoSave ();

    /// The first section with exactly that path, or null; borrowed.
    Section* findSection (const String& path) const;
    /// findSection; when absent and create is true, a new section without values inserted in path order.
    Section* getSection (const String& path, bool create);
    /// No section holds a value.
    bool isEmpty () const;
    /// The section is absent or holds no value.
    bool isSectionEmpty (const String& path) const;
    /// Removes and releases the section with that path.
    void removeSection (const String& path);
    /// Removes and releases every section.
    void removeSections ();
    /// Replaces every section by copies of the other's sections, in their order.
    void copySections (const Settings& other);
    /// The sections in path order; the list owns them.
    const ObjectList& getSections () const { return sections; }

    /// Appends the saver (borrowed: its owner removes it before releasing it) and lets it restore at once.
    void addSaver (ISettingsSaver* saver);
    /// Lets the saver flush, then forgets it.
    void removeSaver (ISettingsSaver* saver);
    int32 countSavers () const { return savers.count (); }

    /// Reads the settings from where they are stored; the base stores nothing and answers false.
    virtual bool restore ();
    /// Writes the settings to where they are stored; the base stores nothing and answers false.
    virtual bool flush ();

    /// name + "-" + the current language code.
    static String makeLanguageName (const String& name);
    /// Removes "<name>.settings" from the 'Apps' folder or, with allLanguages, "<name>-<code>.settings" for
    /// the codes en, de, fr, es and jp: each only when it exists.
    static void removeFile (const String& name, bool allLanguages);
    /// The current language code ("en", "de" ...).
    static const char* getCurrentLanguage ();

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;   ///< "AutoSaveSettings" flushes

    Object* clone () const override;        ///< folders, name, version, flags and copies of the sections
    bool load (const Storage& storage) override;
    bool save (const Storage& storage) const override;

protected:
    String folder1;
    String folder2;
    String name;
    int32 version = 1;
    int32 flags = kCheckName | kCheckVersion;
    ObjectList sections;                    ///< owned Section objects in ascending order of their paths
    LinkedList<ISettingsSaver*> savers;     ///< borrowed, in registration order
    SignalSink* autoSaveSink = nullptr;     ///< owned; null while auto-save is off

    /// Copies folders, name, version, flags and sections into a new settings object of a subclass.
    void copyTo (Settings& copy) const;
    void restoreSavers ();
    void flushSavers ();
};

/// The base of savers: a framework object that answers ISettingsSaver and does nothing until overridden.
class SettingsSaver : public Object, public ISettingsSaver
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // ISettingsSaver
    void restore (Settings&) override {}
    void flush (Settings&) override {}
};

} // namespace Tyx
