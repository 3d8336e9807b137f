/*
 * Checks the plain preset, the default preset file handler and the finishProgress helper. A Preset
 * made by name shows its empty defaults. A Preset made directly with a name, flags and a data
 * object shows how cloning and releasing change that object's retain count. Every query on the
 * default handler is expected to fail or answer nothing. CountingProgress counts endProgress
 * calls, so finishProgress can be seen to end and drop a held progress exactly once.
 */
#include "core/kernel/Kernel.h"
#include "presets/model/IPreset.h"
#include "presets/model/Preset.h"
#include "presets/model/PresetHandler.h"
#include "presets/model/ProgressHelpers.h"
#include "tyx/core/filetypes/FileType.h"
#include "core/url/Url.h"

#include "support/QuietProgress.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::QuietProgress;

TEST (Preset, MadeByNameItIsAnEmptyWritablePresetWithoutState)
{
    AutoPtr<Object> object (Kernel::instance ().getClassRegistry ().createObject ("Preset"));
    ASSERT_TRUE (object);
    UnknownPtr<IPreset> preset (object->asUnknown ());
    ASSERT_TRUE (preset);
    Variant name;
    // presetName is a readable property, and a name that was never set reads as an empty string.
    ASSERT_TRUE (object->getProperty (name, "presetName"));
    EXPECT_TRUE (name.isString ());
    String text;
    name.toString (text);
    EXPECT_TRUE (text.isEmpty ());
    EXPECT_FALSE (preset->isReadOnly ());
    EXPECT_FALSE (preset->hasSecondFlag ());
    EXPECT_EQ (preset->getMetaInfo (), nullptr);
    EXPECT_EQ (preset->getData (), nullptr);
    Url url;
    EXPECT_FALSE (preset->getUrl (url));
    // A preset made by name has no data, and it neither stores nor restores.
    EXPECT_FALSE (preset->store (object->asUnknown ()));
    EXPECT_FALSE (preset->restore (object->asUnknown ()));
    Variant other;
    EXPECT_FALSE (object->getProperty (other, "nothing"));
}

TEST (Preset, FlagsNameAndACloneWithItsOwnDataReference)
{
    auto data = makeAuto<Url> ();
    auto preset = makeAuto<Preset> (String ("Warm Pad"), Preset::kReadOnly | Preset::kSecondFlag, data->asUnknown ());
    // The test's own reference plus the one the preset holds make two.
    EXPECT_EQ (data->getRetainCount (), 2);
    EXPECT_TRUE (preset->isReadOnly ());
    EXPECT_TRUE (preset->hasSecondFlag ());
    EXPECT_EQ (preset->getName (), String ("Warm Pad"));

    AutoPtr<Object> copy (preset->clone ());
    auto* clone = unknownCast<Preset> (copy->asUnknown ());
    ASSERT_TRUE (clone);
    // The clone retains the same data object rather than copying it, which raises the count to
    // three.
    EXPECT_EQ (data->getRetainCount (), 3);
    EXPECT_EQ (clone->getData (), data->asUnknown ());
    EXPECT_EQ (clone->getName (), String ("Warm Pad"));
    EXPECT_EQ (clone->getFlags (), preset->getFlags ());
    // Releasing the original drops only its own reference to the data.
    preset = nullptr;
    EXPECT_EQ (clone->getData (), data->asUnknown ());     // still held by the copy
    EXPECT_EQ (data->getRetainCount (), 2);
    // Releasing the clone leaves only the test's own reference.
    copy = nullptr;
    EXPECT_EQ (data->getRetainCount (), 1);
}

TEST (PresetHandler, TheDefaultHandlerAnswersNothingAndHasNoFileType)
{
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().createObject ("PresetHandler"), nullptr);   // hidden
    auto handler = makeAuto<PresetHandler> ();
    UnknownPtr<IPresetFileHandler> face (handler->asUnknown ());
    ASSERT_TRUE (face);
    EXPECT_FALSE (face->getFileType ().isValid ());
    EXPECT_EQ (&face->getFileType (), &makeAuto<PresetHandler> ()->getFileType ());     // one shared type
    Url url;
    String folder;
    EXPECT_EQ (face->getFlags (), 0);
    // canHandle, the three location queries and both open and create all fail or answer null for
    // the default handler.
    EXPECT_FALSE (face->canHandle (handler->asUnknown ()));
    EXPECT_FALSE (face->getWriteLocation (url, nullptr));
    EXPECT_FALSE (face->getReadLocation (url, nullptr, 0));
    EXPECT_FALSE (face->getSubFolder (folder, nullptr));
    EXPECT_EQ (face->openPreset (url), nullptr);
    EXPECT_EQ (face->createPreset (url, nullptr), nullptr);
    // Cloning answers another PresetHandler.
    AutoPtr<Object> copy (handler->clone ());
    EXPECT_NE (unknownCast<PresetHandler> (copy->asUnknown ()), nullptr);
}

class CountingProgress : public QuietProgress
{
public:
    // Counts the calls and ends nothing, so the test can see how often finishProgress ended it.
    void endProgress () override { ends++; }

    int ends = 0;
};

TEST (Preset, FinishProgressEndsReleasesAndClears)
{
    auto counting = makeAuto<CountingProgress> ();
    AutoPtr<IProgressNotify> held (counting);
    // The AutoPtr from makeAuto and held make two references.
    EXPECT_EQ (counting->getRetainCount (), 2);
    // finishProgress takes the holder by reference: it ends the progress, releases it and sets
    // held to null.
    finishProgress (held);
    EXPECT_EQ (held.get (), nullptr);
    EXPECT_EQ (counting->ends, 1);
    EXPECT_EQ (counting->getRetainCount (), 1);
    finishProgress (held);      // nothing held: nothing happens
    EXPECT_EQ (counting->ends, 1);
}

} // namespace
} // namespace Tyx
