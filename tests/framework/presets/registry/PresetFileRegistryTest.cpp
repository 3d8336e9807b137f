/*
 * Tests how a preset file registry keeps its handlers. It registers the handlers' file types,
 * lists an added default package handler first, and tries the handlers of a url's type in list
 * order until one answers a preset. It also asks for a rescan when a listed handler signals
 * "LocationsChanged". RecordingHandler and RecordingRegistry write down what the registry asks of
 * them, and the registry's openWithHandler override leaves the process-wide preset manager out.
 * Further tests cover UrlToPresetFilter turning class urls into object presets through the object
 * converter and the plug-in manager, and the delegate's class data. A test that registers a class
 * or a filter unregisters it at its end.
 */
#include "core/converters/ObjectConverter.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "presets/model/ObjectPreset.h"
#include "presets/model/Preset.h"
#include "presets/model/PresetHandler.h"
#include "presets/packages/PresetFileType.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/registry/PresetFileRegistryDelegate.h"
#include "presets/registry/UrlToPresetFilter.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

/// A handler of its own file type that records whom it was asked to open and answers a preset or not.
class RecordingHandler : public PresetHandler
{
public:
    // The file type is ("Test", extension). When calls is given, it is a log shared by several
    // handlers that openPreset appends the tag to, so a test can see the order in which they were
    // tried.
    RecordingHandler (const char* tag, const char* extension, bool opens, std::vector<std::string>* calls = nullptr)
    : tag (tag), type ("Test", extension), opens (opens), calls (calls)
    {}

    const FileType& getFileType () override { return type; }
    IPreset* openPreset (const IUrl&) override
    {
        if (calls)
            calls->push_back (tag);
        // With opens set, the answer is a new Preset named after the tag, so a test can tell which
        // handler answered. A null answer lets the registry go on to the next handler of the type.
        return opens ? static_cast<IPreset*> (new Preset (String (tag.c_str ()), 0, nullptr)) : nullptr;
    }

    std::string tag;
    FileType type;
    bool opens;
    // Not owned by the handler; null means nothing is logged.
    std::vector<std::string>* calls;
};

/// A registry that records the changed locations it is asked to rescan, and opens with the handler alone (the
/// process-wide preset manager and its store stay out of these tests).
class RecordingRegistry : public PresetFileRegistry
{
public:
    // The handlers in the order their rescans were asked for; the tests only compare these
    // pointers.
    std::vector<IPresetFileHandler*> rescanned;

protected:
    // Opening goes straight to the handler, so the registry's openPreset result is whatever
    // RecordingHandler::openPreset answered.
    IPreset* openWithHandler (IPresetFileHandler& handler, const IUrl& url) override { return handler.openPreset (url); }
    // Records the request in place of a scan, so a test sees whether a handler's message led to a
    // rescan and for which handler.
    void rescanChangedLocations (IPresetFileHandler& handler) override { rescanned.push_back (&handler); }
};

Url fileUrl (const char* path)
{
    Url url;
    url.setUrl (String (path), IUrl::kFile);
    return url;
}

// The class id under which the plug-in handler is registered at the start of the test and
// unregistered at its end.
constexpr UIDBytes kPlugInHandlerClass = uidFromText ("{5e0c7a21-8d34-4b6f-9a12-c3d4e5f60718}");

} // namespace

TEST (PresetFileRegistry, PackageHandlerComesFirstAndIsTheDefaultAfterPlugInHandlers)
{
    IPlugInManager& manager = *GetPlugInManager ();
    PlugInClassInfo info;
    info.classID = kPlugInHandlerClass;
    info.name = "Test:PlugInPresetHandler";
    info.category = PresetFileRegistry::kCategory;
    // The factory makes a handler of type "plugpreset" that opens nothing. Being registered under
    // the registry's own category is what lets initialize below create it.
    ASSERT_EQ (manager.registerClass (info, [] (UIDRef, void*) -> IUnknown* {
                   return static_cast<IPresetFileHandler*> (new RecordingHandler ("plug-in", "plugpreset", false));
               }, nullptr), kResultOk);

    IFileTypeRegistry& types = *GetFileTypeRegistry ();
    // The extension is still unknown here, so the non-null lookup after initialize shows that
    // initialize registered the plug-in handler's type.
    EXPECT_EQ (types.getFileType (fileUrl ("/tmp/a.plugpreset")), nullptr);

    auto registry = makeAuto<RecordingRegistry> ();
    ASSERT_NE (registry->getLock (), nullptr);
    ASSERT_EQ (registry->initialize (nullptr), kResultOk);
    ASSERT_EQ (registry->countHandlers (), 1);
    // No handler has been added as the default yet, so there is none.
    EXPECT_EQ (registry->getDefaultHandler (), nullptr);
    const FileType* registered = types.getFileType (fileUrl ("/tmp/a.plugpreset"));
    ASSERT_NE (registered, nullptr) << "a handler's valid file type is registered";

    PresetPackageHandler* package = PresetPackageHandler::instance ();
    ASSERT_NE (package, nullptr);
    // Passing true makes the package handler the default. It goes to index 0, ahead of the plug-in
    // handler that was listed before it.
    registry->addHandler (package, true);
    ASSERT_EQ (registry->countHandlers (), 2);
    EXPECT_EQ (registry->getHandler (0), static_cast<IPresetFileHandler*> (package));
    EXPECT_EQ (registry->getDefaultHandler (), static_cast<IPresetFileHandler*> (package));
    EXPECT_EQ (registry->findHandlerForUrl (fileUrl ("/tmp/b.preset")), static_cast<IPresetFileHandler*> (package));
    EXPECT_NE (types.getFileType (fileUrl ("/tmp/b.preset")), nullptr);

    FileTypeFilter filter;
    registry->collectFileTypes (filter);
    // The types come in handler order: the package type first, then the plug-in handler's.
    ASSERT_EQ (filter.getFileTypes ().count (), 2);
    EXPECT_TRUE (filter.getFileTypes ().at (0) == getPresetFileType ());
    EXPECT_TRUE (filter.getFileTypes ().at (1) == *registered);

    // A default handler answers no file type: nothing to register, nothing found for it.
    registry->addHandler (new PresetHandler, false);
    // An empty FileType finds no handler, not even the PresetHandler whose type is empty.
    EXPECT_EQ (registry->findHandlerByFileType (FileType ()), nullptr);
    registry->collectFileTypes (filter);
    // The filter is not cleared, so the second collect adds the two types again (2 + 2 = 4), and
    // the PresetHandler's empty type adds nothing.
    EXPECT_EQ (filter.getFileTypes ().count (), 4) << "the empty type is left out";

    // Terminating empties the list and gives every handler back: the package handler goes with it.
    ASSERT_EQ (registry->terminate (), kResultOk);
    EXPECT_EQ (registry->countHandlers (), 0);
    EXPECT_EQ (registry->getDefaultHandler (), nullptr);
    // The registry gave the package handler back, and the null peek shows that nothing else still
    // holds the instance.
    EXPECT_EQ (PresetPackageHandler::peekInstance (), nullptr);
    // Unregistered so that later tests start without this plug-in handler.
    manager.unregisterClass (kPlugInHandlerClass);
}

TEST (PresetFileRegistry, HandlersOfOneTypeAreTriedInOrder)
{
    std::vector<std::string> calls;
    auto registry = makeAuto<RecordingRegistry> ();
    registry->addHandler (new RecordingHandler ("other", "otherpreset", true, &calls), false);
    registry->addHandler (new RecordingHandler ("first", "duppreset", false, &calls), false);
    // "DupPreset" differs only in letter case, yet this handler is tried for ".duppreset" below,
    // so the match of a type ignores letter case.
    registry->addHandler (new RecordingHandler ("second", "DupPreset", true, &calls), false);
    registry->addHandler (new RecordingHandler ("third", "duppreset", true, &calls), false);

    // "other" has another type and is skipped. "first" answers null, so "second" is asked and
    // answers; "third" is never asked.
    AutoPtr<IPreset> preset (registry->openPreset (fileUrl ("/tmp/x.duppreset")));
    ASSERT_TRUE (preset);
    EXPECT_EQ (preset->getName (), String ("second"));
    EXPECT_EQ (calls, (std::vector<std::string> {"first", "second"}));

    calls.clear ();
    // With no handler for the extension, or with an empty url, the result is null and no handler
    // is asked.
    EXPECT_EQ (registry->openPreset (fileUrl ("/tmp/x.nopreset")), nullptr);
    EXPECT_EQ (registry->openPreset (Url ()), nullptr);
    EXPECT_TRUE (calls.empty ());
    // Terminating gives back the handlers that were added with new.
    registry->terminate ();
}

TEST (PresetFileRegistry, LocationsChangedFromAHandlerAsksForARescan)
{
    auto registry = makeAuto<RecordingRegistry> ();
    auto* handler = new RecordingHandler ("moving", "movingpreset", false);
    registry->addHandler (handler, false);

    Message other (CString ("changed"));
    // A message with another id does not lead to a rescan.
    handler->signal (other);
    EXPECT_TRUE (registry->rescanned.empty ());
    Message changed (CString ("LocationsChanged"));
    // "LocationsChanged" from a listed handler leads to exactly one rescan request, for that
    // handler.
    handler->signal (changed);
    ASSERT_EQ (registry->rescanned.size (), 1u);
    EXPECT_EQ (registry->rescanned[0], static_cast<IPresetFileHandler*> (handler));

    // A handler that is not listed any more is not observed either.
    const AutoPtr<RecordingHandler> kept = retained (handler);
    // The handler was retained beforehand, so it outlives terminate's release and can still send a
    // signal.
    registry->terminate ();
    handler->signal (changed);
    // The count stays at 1: after terminate the registry no longer observes the handler.
    EXPECT_EQ (registry->rescanned.size (), 1u);
}

TEST (UrlToPresetFilter, ClassUrlBecomesAnObjectPresetWithoutAnyHandler)
{
    IPlugInManager& manager = *GetPlugInManager ();
    constexpr UIDBytes kSynth = uidFromText ("{5e0c7a22-8d34-4b6f-9a12-c3d4e5f60718}");
    PlugInClassInfo info;
    info.classID = kSynth;
    info.name = "Test:Synth";
    info.category = "Instrument";
    // The factory answers null; the conversion below still yields a preset whose class name is the
    // name registered here.
    ASSERT_EQ (manager.registerClass (info, [] (UIDRef, void*) -> IUnknown* { return nullptr; }, nullptr), kResultOk);

    ObjectConverter& converter = *ObjectConverter::instance ();
    const AutoPtr<UrlToPresetFilter> filter (new UrlToPresetFilter);
    converter.registerConvertFilter (filter.get ());

    // Both spellings must convert: the protocol in capitals, and a third slash after it.
    for (const char* text : {"class://{5e0c7a22-8d34-4b6f-9a12-c3d4e5f60718}", "CLASS:///{5e0c7a22-8d34-4b6f-9a12-c3d4e5f60718}"})
    {
        SCOPED_TRACE (text);
        Url url;
        url.setUrl (String (text), IUrl::kFile);
        // The converter finds the registered UrlToPresetFilter for a url asked as an IPreset.
        ASSERT_TRUE (converter.canConvert (url.asUnknown (), IPreset::iid));
        AutoPtr<IUnknown> converted (converter.convert (url.asUnknown (), IPreset::iid));
        ObjectPreset* preset = unknownCast<ObjectPreset> (converted.get ());
        ASSERT_NE (preset, nullptr);
        EXPECT_TRUE (preset->isFromClass ());
        ASSERT_NE (preset->getMetaInfo (), nullptr);
        // The preset's class name comes from the PlugInClassInfo name of the class id in the url.
        EXPECT_EQ (PresetMetaAttributes (*preset->getMetaInfo ()).getClassName (), String ("Test:Synth"));
    }

    // Another type, or something that is no url, is not the filter's business.
    Url url;
    url.setUrl (String ("class://{5e0c7a22-8d34-4b6f-9a12-c3d4e5f60718}"), IUrl::kFile);
    // Asked for another interface, the filter declines even a valid class url.
    EXPECT_FALSE (filter->canConvert (url.asUnknown (), IPresetFileHandler::iid));
    EXPECT_FALSE (filter->canConvert (makeAuto<Object> ()->asUnknown (), IPreset::iid));
    // A class the plug-in manager does not know converts into nothing.
    url.setUrl (String ("class://{00000000-8d34-4b6f-9a12-c3d4e5f60718}"), IUrl::kFile);
    // A class id the plug-in manager does not know gives null, not an empty preset.
    EXPECT_EQ (filter->convert (url.asUnknown (), IPreset::iid), nullptr);

    // Unregistered in reverse order, so the converter and the plug-in manager are left as they
    // were found.
    converter.unregisterConvertFilter (filter.get ());
    manager.unregisterClass (kSynth);
}

TEST (PresetFileRegistryDelegate, IsAHostClassOfItsOwnID)
{
    EXPECT_STREQ (PresetFileRegistryDelegate::metaClass.getCategory (), "Host");
    EXPECT_TRUE (PresetFileRegistryDelegate::metaClass.getUID () == UID (uidFromText ("{F202C6DF-6A07-4822-8A4E-BEBB03742A23}")));
    auto delegate = makeAuto<PresetFileRegistryDelegate> ();
    UnknownPtr<IPresetFileRegistry> registry (delegate->asUnknown ());
    ASSERT_TRUE (registry);
    // The delegate answers IPresetFileRegistry and opens nothing for an extension that no handler
    // serves.
    EXPECT_EQ (registry->openPreset (fileUrl ("/tmp/none.unknownpreset")), nullptr);
}

} // namespace Tyx
