/*
 * Gives the library panel its parameters and its save path. The constructor registers the tab, the
 * panel buttons and the two tab switches. paramChanged sends tab changes to onTabChanged, which
 * sets the switches. saveToLibrary picks the target file in the current kind's folder, asks about
 * overwriting and about the effects unit, then calls writeDocument. writeDocument picks one of the
 * writers; each builds a "document" root, fills it with a scene body or one preset group, and
 * hands it to MixerDocuments::writeDocument. A failed write is printed to standard error, and the
 * list is refreshed afterwards.
 */
#include "controlpanel/app/library/YVMBrowserComponentBase.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/shared/ConsoleLines.h"

#include "app/controls/CreateInstance.h"
#include "app/gui/Alert.h"
#include "app/params/ParamList.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"


namespace Veltaron {

TYX_DEFINE_CLASS (YVMBrowserComponentBase, FormBasedComponent);

namespace {

/// A writer that had nothing to write: false, with why.
bool nothingToWrite (std::string* reason, const char* why)
{
    // The reason is optional: a caller passing null only gets the false.
    if (reason)
        *reason = why;
    return false;
}

// The first entry is only a prompt, so choosing entry i (i ≥ 1) means unit i − 1: "create from FX
// A" gives 0.
constexpr const char* kFXUnitEntries[] = {"Select:", "create from FX A", "create from FX B"};

/// A parameter's value as a whole number: integers as they are, floats truncated, anything else 0.
Tyx::int32 wholeValue (Tyx::IParameter* parameter)
{
    if (!parameter)
        return 0;
    const Tyx::Variant value = parameter->getValue ();
    if (value.isInt ())
        return Tyx::int32 (value.getInt ());
    if (value.isFloat ())
        return Tyx::int32 (value.getFloat ());
    return 0;
}

/// A new "document" root named as given.
Tyx::AutoPtr<Tyx::XmlNode> newDocument (const Tyx::String& name)
{
    Tyx::AutoPtr<Tyx::XmlNode> root = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String (MixerDocuments::kDocument));
    if (root)
        root->setAttribute (Tyx::String ("name"), name);
    return root;
}

/// Where the view's top left corner lies on the screen, its parents' offsets added up.
Tyx::Point screenOrigin (Tyx::IView* view)
{
    Tyx::Point origin;
    // Walks up to the topmost view. For example, a view at (10, 20) inside a top view at (100, 50)
    // gives (110, 70).
    for (Tyx::IView* at = view; at; at = at->getParent ())
    {
        const Tyx::Rect size = at->getSize ();
        origin.x += size.left;
        origin.y += size.top;
    }
    return origin;
}

} // namespace

YVMBrowserComponentBase::YVMBrowserComponentBase (uint64_t deviceID, MixerComponent* mixer, const Tyx::String& name)
: FormBasedComponent (name, Tyx::String ()),
  deviceID (deviceID),
  device (DeviceManagerFactory::instance ()->findDevice (deviceID)),
  mixer (mixer)
{
    Tyx::ParamContainer& list = getParameters ();
    // The tab runs from kScenes to kBackups and starts on scenes; passing false sets it without
    // notification, so paramChanged does not run during construction.
    if (Tyx::IParameter* tab = cacheParam (list.addInteger (kScenes, kBackups, "browserTab", kBrowserTab)))
        tab->setValue (Tyx::Variant (Tyx::int64 (kScenes)), false);
    cacheParam (list.addParam ("localdelete", kLocalDelete));
    cacheParam (list.addParam ("localadd", kLocalAdd));
    // The six buttons take consecutive tags kDeviceAdd + i, from "deviceadd" 10003 to "restore"
    // 10008, so this order must match the Tags enum.
    const char* idle[] = {"deviceadd", "todisk", "send", "get", "backup", "restore"};
    for (Tyx::int32 i = 0; i < Tyx::int32 (std::size (idle)); i++)
        cacheParam (list.addParam (idle[i], kDeviceAdd + i));
    // Both switches start on; the first onTabChanged turns one of them off.
    if (Tyx::IParameter* mainTabs = cacheParam (list.addParam ("maintabs", kMainTabs)))
        mainTabs->setValue (Tyx::Variant (Tyx::int64 (1)), false);
    if (Tyx::IParameter* backupTab = cacheParam (list.addParam ("backuptab", kBackupTab)))
        backupTab->setValue (Tyx::Variant (Tyx::int64 (1)), false);
}

const char* YVMBrowserComponentBase::defaultFileName (Tyx::int32 kind)
{
    switch (kind)
    {
    case kScenes:
        return "scene.xml";
    case kKeshPresets:
        return "keshpreset.xml";
    case kFXPresets:
        return "fxpreset.xml";
    case kGEQPresets:
        return "geqpreset.xml";
    // Backups and any unknown kind give an empty name.
    default:
        return "";
    }
}

Tyx::tresult YVMBrowserComponentBase::paramChanged (Tyx::IParameter* parameter)
{
    if (parameter && parameter->getTag () == kBrowserTab)
    {
        const Tyx::int32 tab = wholeValue (parameter);
        // Values outside 0..4 are not handled and return false; a float 2.0 reads as 2, the
        // effects tab.
        if (tab >= kScenes && tab <= kBackups)
        {
            onTabChanged (tab);
            return Tyx::kResultTrue;
        }
    }
    return Tyx::kResultFalse;
}

bool YVMBrowserComponentBase::saveScene (Tyx::XmlNode&)
{
    return false;
}

void YVMBrowserComponentBase::onTabChanged (Tyx::int32 tab)
{
    // Exactly one of the two switches is on for any tab.
    setSwitch (kBackupTab, tab == kBackups);
    setSwitch (kMainTabs, tab != kBackups);
}

void YVMBrowserComponentBase::setSwitch (Tyx::int32 tag, bool on)
{
    if (Tyx::IParameter* parameter = getCachedParam (tag))
        parameter->setValue (Tyx::Variant (Tyx::int64 (on ? 1 : 0)), false);
}

Tyx::int32 YVMBrowserComponentBase::getCurrentTab () const
{
    // Without the cached parameter this reads 0, that is scenes.
    return wholeValue (getCachedParam (kBrowserTab));
}

bool YVMBrowserComponentBase::getFolderUrl (Tyx::int32, Tyx::Url&) const
{
    return false;
}

void YVMBrowserComponentBase::saveToLibrary ()
{
    ILibraryBrowser* list = getFileList ();
    // With no file list nothing is asked or saved.
    if (!list)
        return;
    const Tyx::int32 kind = getCurrentTab ();

    // A new name beside what the folder holds ("scene 2.xml" after "scene.xml").
    Tyx::Url target;
    // Without a folder the target stays empty, so only a selected file can then be written.
    const bool hasFolder = getFolderUrl (kind, target);
    if (hasFolder)
    {
        target.descend (Tyx::String (defaultFileName (kind)), Tyx::IUrl::kFile);
        target.makeUnique ();
    }

    // Only a selected file can be overwritten: a selection of folders alone keeps the new name unasked.
    Tyx::Url selected;
    // Only files count as selected here; declining the question keeps the new unique name.
    if (!list->isSelectionEmpty () && list->getLastSelectedFile (selected))
        if (Tyx::Alert::ask (Tyx::String (kOverwriteQuestion), Tyx::kQuestionYesNo) == Tyx::kAnswerYes)
            target = selected;

    Tyx::int32 unit = 0;
    // Kinds with no writer (GEQ presets, backups) return before writing and without refreshing the
    // list.
    switch (kind)
    {
    case kScenes:
    case kKeshPresets:
        break;
    case kFXPresets:
        unit = chooseFXUnit ();
        // A cancelled pop-up or the prompt entry gives -1, and nothing is saved.
        if (unit < 0)
            return;
        break;
    default:
        return;
    }
    // Whenever there is a folder, target is already set; otherwise only an accepted selected file
    // gets here.
    if (hasFolder || !target.isEmpty ())
    {
        Tyx::String name;
        target.getName (name, false);
        // The panel passes a failed save over without a message box; standard error still says what was not
        // saved, where and why.
        std::string reason;
        if (!writeDocument (kind, target, name, unit, &reason))
            printNotWritten ("The library document \"" + std::string (Tyx::MutableCString (name, Tyx::Encoding::kUTF8).str ())
                                 + "\"",
                             target, reason);
    }
    // Runs after a failed write too, so the list always matches the folder.
    list->refreshList ();
}

Tyx::int32 YVMBrowserComponentBase::chooseFXUnit ()
{
    Tyx::IView* frame = getFrameView ();
    // Without a form view no pop-up can be placed, so the effects save is dropped.
    if (!frame)
        return -1;
    Tyx::AutoPtr<Tyx::IPopupSelector> selector = Tyx::createInstance<Tyx::IPopupSelector> (Tyx::kPopupSelectorClass);
    if (!selector)
        return -1;
    Tyx::ParamList choices;
    Tyx::IParameter* choice = choices.addList ("fxunit", 0);
    Tyx::UnknownPtr<Tyx::IListParameter> entries (choice);
    if (!entries)
        return -1;
    for (const char* entry : kFXUnitEntries)
        entries->appendString (Tyx::String (entry), -1);
    // Three entries give a maximum of 2.
    choice->setMax (Tyx::Variant (Tyx::int64 (std::size (kFXUnitEntries)) - 1));
    // Starting on the prompt means a pop-up closed without a choice reads 0, which maps to -1.
    choice->setValue (Tyx::Variant (Tyx::int64 (0)), false);

    Tyx::Point position;
    // The mouse position is in screen coordinates; subtracting the frame's screen origin makes it
    // frame-local. Without a desktop it stays at the default point.
    if (Tyx::IDesktop* desktop = ::GetDesktop ())
        position = desktop->getMousePosition ();
    const Tyx::Point origin = screenOrigin (frame);
    position.x -= origin.x;
    position.y -= origin.y;
    selector->setTheme (getTheme ());
    if (!selector->popup (choice, frame, position, Tyx::Point {0x7FFF, 0x7FFF}))
        return -1;
    const Tyx::int32 index = wholeValue (choice);
    // For example, "create from FX B" is index 2 and gives unit 1.
    return index >= 1 ? index - 1 : -1;
}

bool YVMBrowserComponentBase::writeDocument (Tyx::int32 kind, const Tyx::IUrl& file, const Tyx::String& name,
                                             Tyx::int32 unit, std::string* reason)
{
    // unit matters only for effects presets.
    switch (kind)
    {
    case kScenes:
        return writeSceneFile (file, name, reason);
    case kKeshPresets:
        return writeKeshPresetFile (file, name, reason);
    case kFXPresets:
        return writeFXPresetFile (file, name, unit, reason);
    default:
        return nothingToWrite (reason, "this tab keeps no documents");
    }
}

bool YVMBrowserComponentBase::writeSceneFile (const Tyx::IUrl& file, const Tyx::String& name, std::string* reason)
{
    Tyx::AutoPtr<Tyx::XmlNode> root = newDocument (name);
    // The base saveScene always answers false, so scenes are written only by a panel that
    // overrides it with a mixer.
    if (!root || !saveScene (*root))
        return nothingToWrite (reason, "there is no mixer to make a scene of");
    return MixerDocuments::writeDocument (file, *root, reason);
}

bool YVMBrowserComponentBase::writeKeshPresetFile (const Tyx::IUrl& file, const Tyx::String& name, std::string* reason)
{
    // mixer is observed and reads null once the mixer is gone.
    ChannelComponent* strip = mixer ? mixer->getSelectedChannel () : nullptr;
    if (!strip)
        return nothingToWrite (reason, "no channel strip is selected");
    // The strip pointer is used only during this call, since writePresetFile runs saveGroup at
    // once.
    return writePresetFile (file, name, [strip] (Tyx::XmlNode& group) { strip->saveParams (group); }, reason);
}

bool YVMBrowserComponentBase::writeFXPresetFile (const Tyx::IUrl& file, const Tyx::String& name, Tyx::int32 unit,
                                                 std::string* reason)
{
    DeviceComponent* effects = mixer ? mixer->getFXComponent (unit) : nullptr;
    if (!effects)
        return nothingToWrite (reason, "there is no such effects unit");
    return writePresetFile (file, name, [effects] (Tyx::XmlNode& group) { effects->saveParams (group); }, reason);
}

bool YVMBrowserComponentBase::writePresetFile (const Tyx::IUrl& file, const Tyx::String& name,
                                               const std::function<void (Tyx::XmlNode&)>& saveGroup,
                                               std::string* reason)
{
    Tyx::AutoPtr<Tyx::XmlNode> root = newDocument (name);
    Tyx::XmlNode* group = root ? root->addChildNode (MixerDocuments::kGroup) : nullptr;
    if (!group)
        return nothingToWrite (reason, "the document could not be made");
    // Both preset kinds name their group kPresetGroup.
    group->setAttribute ("name", kPresetGroup);
    saveGroup (*group);
    return MixerDocuments::writeDocument (file, *root, reason);
}

} // namespace Veltaron
