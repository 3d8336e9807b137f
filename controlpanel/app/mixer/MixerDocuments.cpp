/*
 * Reads and writes the mixer's XML documents. readDocument parses a file and accepts it only when
 * its root is "document"; readPresetGroup and applyPresetFile narrow that to the first "PGROUP"
 * and hand it on. writeDocument creates the target folder before writing. forEachChild and
 * firstChild filter a node's direct children by exact element name, and every reader here goes
 * through them. Scenes go through writeSceneBody and readSceneBody, which map "in<i>,0" groups to
 * channel strips through parseStripIndex and "fx a"/"fx b" to effects units 0 and 1, while the
 * settings chain handles the mixer's own parameters before the caller-supplied setup and snapshot
 * steps.
 */
#include "controlpanel/app/mixer/MixerDocuments.h"

#include "controlpanel/app/mixer/MixerComponent.h"

#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/shared/ConsoleLines.h"
#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/mixer/ChannelComponent.h"

#include "core/containers/Iterator.h"
#include "core/url/Url.h"
#include "core/xml/XmlTreeParser.h"
#include "core/xml/XmlTreeWriter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace Veltaron {

MixerDocuments::ReadResult MixerDocuments::readDocument (const Tyx::IUrl& file, Tyx::AutoPtr<Tyx::XmlNode>& root)
{
    // Cleared first, so a failed read never leaves an earlier tree in the caller's pointer.
    root = nullptr;
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    if (!fileSystem || !fileSystem->exists (file))
        return kMissing;
    Tyx::XmlTreeParser parser;
    parser.setCollectText (true);
    if (!parser.parseFile (file))
        return kInvalid;
    Tyx::XmlNode* parsed = parser.getRoot ();
    if (!parsed || parsed->getNameCString () != kDocument)
        return kInvalid;
    // The root takes its own reference here, so the tree outlives the parser that goes out of
    // scope on return.
    root.share (parsed);
    return kRead;
}

MixerDocuments::ReadResult MixerDocuments::readPresetGroup (const Tyx::IUrl& file, Tyx::AutoPtr<Tyx::XmlNode>& root,
                                                            Tyx::XmlNode*& group)
{
    // Reset first, so the caller sees null on every failing path.
    group = nullptr;
    const ReadResult result = readDocument (file, root);
    if (result != kRead)
        return result;
    // The group points into the tree that root holds and stays valid only while root does.
    group = firstChild (*root, kGroup);
    return group ? kRead : kInvalid;
}

MixerDocuments::ReadResult MixerDocuments::applyPresetFile (const Tyx::IUrl& file,
                                                            const std::function<void (const Tyx::XmlNode& group)>& apply)
{
    // Keeps the tree alive for the whole call of apply, since group is only borrowed from it.
    Tyx::AutoPtr<Tyx::XmlNode> root;
    Tyx::XmlNode* group = nullptr;
    const ReadResult result = readPresetGroup (file, root, group);
    if (result == kRead)
        apply (*group);
    return result;
}

void MixerDocuments::applyChangedValues (const Tyx::XmlNode& group,
                                         const std::function<Tyx::IParameter* (const Tyx::CString& name)>& find)
{
    ParamDocument::readParams (group, find, {.finiteOnly = true, .equal = ParamReadPolicy::kSkipEqual});
}

bool MixerDocuments::writeDocument (const Tyx::IUrl& file, Tyx::XmlNode& root, std::string* reason)
{
    // Every missing folder on the way: the first run makes them.
    Tyx::Url folder (file);
    // Steps from the file to the folder that holds it.
    folder.ascend ();
    Tyx::String path;
    folder.getNativePath (path);
    // Leaves room for three UTF-8 bytes per character plus the terminator, so a 10-character path
    // gets 31 bytes.
    std::string bytes (size_t (path.length ()) * 3 + 1, '\0');
    path.toCString (Tyx::Encoding::kUTF8, bytes.data (), Tyx::int32 (bytes.size ()));
    // Trims the buffer to the converted text, dropping the unused trailing zeros.
    bytes.resize (std::strlen (bytes.c_str ()));
    std::error_code error;
    // The comma operator runs create_directories and then tests only the error code. A folder that
    // already exists leaves error clear, and an empty converted path fails as "no folder".
    if (bytes.empty () || (std::filesystem::create_directories (bytes, error), error))
    {
        if (reason)
            *reason = error ? error.message () : "no folder";
        return false;
    }
    Tyx::XmlTreeWriter writer;
    writer.setWriteText (true);
    if (writer.writeFile (file, &root))
        return true;
    if (reason)
        *reason = lastFileErrorText ();
    return false;
}

void MixerDocuments::forEachChild (const Tyx::XmlNode& node, const char* name,
                                   const std::function<void (const Tyx::XmlNode&)>& visit)
{
    // adopt takes over the new iterator, so it is released on every return.
    Tyx::AutoPtr<Tyx::Iterator> children = Tyx::adopt (node.newIterator ());
    if (!children)
        return;
    while (Tyx::Object* object = children->next ())
        if (object->canCast (Tyx::XmlNode::metaClass))
        {
            auto* child = static_cast<Tyx::XmlNode*> (object);
            if (child->getNameCString () == name)
                visit (*child);
        }
}

Tyx::XmlNode* MixerDocuments::firstChild (const Tyx::XmlNode& node, const char* name)
{
    Tyx::AutoPtr<Tyx::Iterator> children = Tyx::adopt (node.newIterator ());
    if (!children)
        return nullptr;
    while (Tyx::Object* object = children->next ())
        if (object->canCast (Tyx::XmlNode::metaClass))
        {
            auto* child = static_cast<Tyx::XmlNode*> (object);
            if (child->getNameCString () == name)
                return child;
        }
    return nullptr;
}

void MixerDocuments::writeSceneBody (Tyx::XmlNode& parent, MixerComponent& mixer)
{
    // readSceneBody only accepts this element with this name, so both must stay paired.
    Tyx::XmlNode* body = parent.addChildNode (kGroupParent);
    if (!body)
        return;
    body->setAttribute ("name", kGroupContainer);
    // A strip for which getChannel answers null is skipped and leaves a gap in the numbering: with
    // strip 2 missing, the groups are in0,0, in1,0 and in3,0.
    const Tyx::int32 sceneStrips = mixer.getDeviceInfo ().sceneStrips;
    for (Tyx::int32 i = 0; i < sceneStrips; i++)
        if (ChannelComponent* strip = mixer.getChannel (i))
        {
            char name[32];
            // i = 12 gives "in12,0", which parseStripIndex reads back as 12.
            std::snprintf (name, sizeof (name), "in%d,0", int (i));
            if (Tyx::XmlNode* group = body->addChildNode (kGroup))
            {
                group->setAttribute ("name", name);
                strip->saveParams (*group);
            }
        }
    DeviceComponent* unitA = mixer.getFXComponent (0);
    DeviceComponent* unitB = mixer.getFXComponent (1);
    // Writes "fx a" before "fx b", each only when the mixer has that unit.
    for (auto [unit, name] : {std::pair {unitA, kEffectsA}, std::pair {unitB, kEffectsB}})
        if (unit)
            if (Tyx::XmlNode* group = body->addChildNode (kGroup))
            {
                group->setAttribute ("name", name);
                unit->saveParams (*group);
            }
}

void MixerDocuments::saveSettingsChain (Tyx::XmlNode& root, MixerComponent& mixer, const SettingsChain& chain)
{
    // The qualified call bypasses virtual dispatch, so a derived mixer's override of saveParams is
    // not used here.
    mixer.MixerComponent::saveParams (root);
    if (chain.saveSetup)
        if (Tyx::XmlNode* setup = root.addChildNode (kSetupPrefs))
            chain.saveSetup (*setup);
    if (chain.saveSnapshot)
        appendSnapshot (root, chain.saveSnapshot);
}

void MixerDocuments::appendSnapshot (Tyx::XmlNode& root, const std::function<bool (Tyx::XmlNode& snapshot)>& fill)
{
    // Built apart and added only when filled.
    Tyx::AutoPtr<Tyx::XmlNode> snapshot = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String (kSnapshot));
    // detach hands ownership to root; when fill answers false, the AutoPtr frees the unused node
    // at scope end.
    if (snapshot && fill && fill (*snapshot))
        root.addChild (snapshot.detach ());
}

void MixerDocuments::loadSettingsChain (const Tyx::XmlNode& root, MixerComponent& mixer, const SettingsChain& chain)
{
    // Qualified for the same reason as in saveSettingsChain: the base class's loadParams runs, not
    // an override.
    mixer.MixerComponent::loadParams (root);
    if (chain.loadSetup)
        forEachChild (root, kSetupPrefs, chain.loadSetup);
    if (chain.loadSnapshot)
        if (Tyx::XmlNode* snapshot = firstChild (root, kSnapshot))
            chain.loadSnapshot (*snapshot);
}

Tyx::int32 MixerDocuments::parseStripIndex (const Tyx::String& groupName)
{
    // Read as the C library reads an integer, from the third character on: stored scenes were written by code that
    // did, so a group whose number cannot be read belongs to the first strip. Nine digits already name a position
    // far past any list, and keep the sum from overflowing.
    const Tyx::int32 length = groupName.length ();
    Tyx::int32 i = 2;
    // Skips the same white space as the C library: space and '\t' through '\r'.
    while (i < length && (groupName[i] == ' ' || (groupName[i] >= '\t' && groupName[i] <= '\r')))
        i++;
    Tyx::int64 sign = 1;
    if (i < length && (groupName[i] == '+' || groupName[i] == '-'))
        sign = groupName[i++] == '-' ? -1 : 1;
    Tyx::int64 value = 0;
    // Reading stops at the first non-digit, so "in12,0" stops at ',' with 12. At most nine digits
    // are read, so "in1234567890" gives 123456789.
    for (Tyx::int32 digits = 0; i < length && digits < 9 && groupName[i] >= '0' && groupName[i] <= '9'; i++, digits++)
        value = value * 10 + (groupName[i] - '0');
    // With at most nine digits, sign times value always fits in int32.
    return Tyx::int32 (sign * value);
}

bool MixerDocuments::readSceneBody (const Tyx::XmlNode& node, MixerComponent& mixer)
{
    Tyx::XmlNode* body = firstChild (node, kGroupParent);
    // Without this exact element and name, nothing is applied and the answer is false.
    if (!body || body->getAttributeCString ("name") != kGroupContainer)
        return false;
    forEachChild (*body, kGroup, [&mixer] (const Tyx::XmlNode& group) {
        const Tyx::String name = group.getAttribute ("name");
        // The "in" test comes first, so a name containing both "in" and "fx" is treated as a
        // strip.
        if (name.contains (Tyx::String ("in")))
        {
            // A strip is loaded only when getChannel answers one for the parsed index.
            if (ChannelComponent* strip = mixer.getChannel (parseStripIndex (name)))
                strip->loadParams (group, 0, true);
        }
        else if (name.contains (Tyx::String ("fx")))
        {
            // Any "fx" name other than exactly "fx a" goes to unit 1, so "fx c" loads into unit B.
            const bool unitA = group.getAttributeCString ("name") == kEffectsA;
            if (DeviceComponent* unit = mixer.getFXComponent (unitA ? 0 : 1))
                unit->loadParams (group);
        }
    });
    // True once the body is accepted, even when no group inside it matched.
    return true;
}

} // namespace Veltaron
