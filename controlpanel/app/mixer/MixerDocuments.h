#pragma once

#include "core/xml/XmlNode.h"
#include "tyx/base/Unknown.h"

#include <functional>
#include <string>

namespace Tyx {
class IParameter;
class IUrl;
} // namespace Tyx

namespace Veltaron {

class MixerComponent;

/// The vocabulary of the program's own documents (a "document" root, named groups and "PARAM" elements), the
/// reading and writing steps the mixer's documents share, and the scene body ("PGROUPPARENT") that scenes and
/// the per-model settings' snapshot hold. Element and attribute names match exactly.
class MixerDocuments
{
public:
    static constexpr const char* kDocument = "document";
    static constexpr const char* kParam = "PARAM";
    static constexpr const char* kGroup = "PGROUP";
    static constexpr const char* kGroupParent = "PGROUPPARENT";
    static constexpr const char* kGroupContainer = "XParamGroupContainer";
    static constexpr const char* kSetupPrefs = "SETUP_PREFS";
    static constexpr const char* kSnapshot = "ORVANTIX_SNAPSHOT";
    static constexpr const char* kEffectsA = "fx a";
    static constexpr const char* kEffectsB = "fx b";

    enum ReadResult
    {
        kRead,          ///< parsed, and the root is "document"
        kMissing,       ///< the file cannot be opened
        kInvalid        ///< not XML, or a foreign root: nothing is applied
    };

    /// Parses the file into root (retained); a byte-order mark and any line ends are accepted.
    static ReadResult readDocument (const Tyx::IUrl& file, Tyx::AutoPtr<Tyx::XmlNode>& root);
    /// Reads a preset file and finds its first "PGROUP" (borrowed from root, which keeps it); kInvalid when the
    /// document has none.
    static ReadResult readPresetGroup (const Tyx::IUrl& file, Tyx::AutoPtr<Tyx::XmlNode>& root, Tyx::XmlNode*& group);
    /// Reads a preset file and hands its first "PGROUP" to apply; apply is not called unless the answer is kRead.
    static ReadResult applyPresetFile (const Tyx::IUrl& file, const std::function<void (const Tyx::XmlNode& group)>& apply);
    /// Each "PARAM" of the group whose name find answers with a parameter (null: passed over) and whose value is
    /// a finite number that differs from the parameter's as a float goes to that parameter, with notification.
    static void applyChangedValues (const Tyx::XmlNode& group,
                                    const std::function<Tyx::IParameter* (const Tyx::CString& name)>& find);
    /// Writes the tree as UTF-8 XML, replacing the file atomically and making its folders when missing; a
    /// failed write keeps the old file. False when nothing was written, with the reason in reason when given.
    static bool writeDocument (const Tyx::IUrl& file, Tyx::XmlNode& root, std::string* reason = nullptr);

    /// Calls visit for each direct child element of exactly that name, in document order.
    static void forEachChild (const Tyx::XmlNode& node, const char* name,
                              const std::function<void (const Tyx::XmlNode&)>& visit);
    /// The first direct child element of exactly that name, or null.
    static Tyx::XmlNode* firstChild (const Tyx::XmlNode& node, const char* name);

    /// Appends the scene body of the mixer: "in<i>,0" per strip up to the device's scene strip count, then
    /// "fx a" and "fx b" where the mixer has the units.
    static void writeSceneBody (Tyx::XmlNode& parent, MixerComponent& mixer);
    /// Applies the first "PGROUPPARENT" of the node (only when it is named "XParamGroupContainer") to the
    /// mixer's strips and effects units; false when nothing was applied.
    static bool readSceneBody (const Tyx::XmlNode& node, MixerComponent& mixer);
    /// The places of the per-model settings that others fill: the setup page's "SETUP_PREFS" and the library's
    /// "ORVANTIX_SNAPSHOT". An empty function leaves its element out (on saving) or passes it over (on loading).
    struct SettingsChain
    {
        std::function<void (Tyx::XmlNode& setupPrefs)> saveSetup;         ///< fills the new "SETUP_PREFS"
        std::function<bool (Tyx::XmlNode& snapshot)> saveSnapshot;         ///< fills the new "ORVANTIX_SNAPSHOT"; false: left out
        std::function<void (const Tyx::XmlNode& setupPrefs)> loadSetup;   ///< each "SETUP_PREFS" child
        std::function<void (const Tyx::XmlNode& snapshot)> loadSnapshot;  ///< the first "ORVANTIX_SNAPSHOT" child
    };
    /// Appends a new "ORVANTIX_SNAPSHOT" that fill filled; left out when fill answers false, so a failing filler
    /// leaves no empty element behind.
    static void appendSnapshot (Tyx::XmlNode& root, const std::function<bool (Tyx::XmlNode& snapshot)>& fill);
    /// Appends, in this order: the mixer's persisted parameters (MixerComponent::saveParams of the base),
    /// "SETUP_PREFS", "ORVANTIX_SNAPSHOT".
    static void saveSettingsChain (Tyx::XmlNode& root, MixerComponent& mixer, const SettingsChain& chain);
    /// Reads the mixer's "PARAM" children of the root, then every "SETUP_PREFS", then the first "ORVANTIX_SNAPSHOT".
    static void loadSettingsChain (const Tyx::XmlNode& root, MixerComponent& mixer, const SettingsChain& chain);

    /// The channel-list index of a strip group's name: the integer from its third character on, after white space
    /// and a sign ("in12,0" gives 12, "in -3" gives -3); 0 when no number can be read there.
    static Tyx::int32 parseStripIndex (const Tyx::String& groupName);
};

} // namespace Veltaron
