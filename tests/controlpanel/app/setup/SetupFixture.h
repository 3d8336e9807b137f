#pragma once

// A setup page on the simulated OX 8 (device 0x1001), on the mixer rung of the fixture ladder: the application
// that hears the bus changes, a mixer whose startup makes the page before the mixer joins the bus (as the
// interface mixers do), and the record log decoded into short rows: "get 128", "get 123 -1" (a refused read), "set 123 4", "set 128 44100", "set 127 1 2",
// "set 126 2 ADAT", "set 134 1 0 -1 8 -1 2".

#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/setup/SetupComponent.h"

#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"

#include <cstring>
#include <sstream>

namespace Veltaron::Testing {

constexpr uint64_t kSetupDevice = 0x1001;

/// The test mixer with a real setup page, made by its startup before the base joins the bus, a "showTab"
/// and the page's "SETUP_PREFS" in its settings chain.
class SetupMixer : public TestMixer
{
public:
    explicit SetupMixer (uint64_t deviceID) : TestMixer (deviceID)
    {
        cacheParam (getParameters ().addInteger (0, 3, "showTab", 15014));
    }

    static MixerComponent* create (uint64_t deviceID) { return new SetupMixer (deviceID); }

    void startup () override
    {
        page = new SetupComponent (deviceID, this);
        addComponent (page);
        TestMixer::startup ();
    }
    void loadParams (const Tyx::XmlNode& node) override
    {
        MixerDocuments::loadSettingsChain (node, *this, chain ());
    }
    void saveParams (Tyx::XmlNode& node) override
    {
        MixerDocuments::saveSettingsChain (node, *this, chain ());
    }

    MixerDocuments::SettingsChain chain ()
    {
        MixerDocuments::SettingsChain result;
        result.saveSetup = [this] (Tyx::XmlNode& prefs) { page->writePrefs (prefs); };
        result.loadSetup = [this] (const Tyx::XmlNode& prefs) { page->readPrefs (prefs); };
        result.saveSnapshot = [this] (Tyx::XmlNode& snapshot) {
            MixerDocuments::writeSceneBody (snapshot, *this);
            return true;
        };
        result.loadSnapshot = [this] (const Tyx::XmlNode& snapshot) { MixerDocuments::readSceneBody (snapshot, *this); };
        return result;
    }

    SetupComponent* page = nullptr;     ///< a child: lives as long as the mixer
};

class SetupFixture : public MixerFixture
{
protected:
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        startApplication ();
        openSimulator ("258:1001");
        loadSetupTheme (true);
    }
    void TearDown () override
    {
        page = nullptr;
        MixerFixture::TearDown ();
    }

    /// The test mixer's forms, the setup page's form and, when asked, the lock dialog's with its code field.
    void loadSetupTheme (bool withLockout)
    {
        loadThemeText (withLockout ? "Setup" : "NoLock", std::string (R"(<?xml version="1.0" encoding="UTF-8"?>
<Theme name="Setup">
  <Colors>
    <Color name="droptarget" value="#3366CC"/>
  </Colors>
  <Forms>
    <Form name="TestMixer" width="400" height="300" title="Mixer"/>
    <Form name="droptarget" width="10" height="10" title="Drop"/>
    <Form name="SetupOX8" width="600" height="400" title="Setup">
      <View name="BACKGROUND" left="0" top="0" width="600" height="400"/>
      <Control class="selectbox" name="samplerate" left="10" top="10" width="100" height="20"/>
      <View name="GridHoverView" left="10" top="40" width="200" height="100"/>
    </Form>)") + (withLockout ? R"(
    <Form name="LockoutWindow" width="300" height="120" title="Lock">
      <Control class="checkbox" name="lockable" left="10" top="10" width="100" height="20"/>
      <Control class="editbox" name="lockouttext" left="10" top="40" width="100" height="20"/>
      <Control class="button" name="applylock" left="10" top="70" width="100" height="20"/>
    </Form>)" : "") + R"(
  </Forms>
</Theme>
)", "Setup");
    }

    /// A page on the device, the log cleared behind its construction.
    SetupComponent& makePage ()
    {
        page = Tyx::makeAuto<SetupComponent> (kSetupDevice);
        clearLog ();
        return *page;
    }

    Tyx::IParameter& param (const char* name)
    {
        Tyx::IParameter* found = page->findParameter (name);
        EXPECT_NE (found, nullptr) << name;
        static Tyx::IParameter* none = nullptr;
        return found ? *found : *none;
    }
    /// What a user does in the page's form: the entry chosen, the page told even when it was chosen already.
    void select (const char* name, Tyx::int64 value)
    {
        param (name).setValue (Tyx::Variant (value), false);
        param (name).performUpdate ();
    }
    Tyx::int64 value (const char* name) { return Tyx::int64 (param (name).getValue ().asDouble ()); }
    std::string text (const char* name)
    {
        Tyx::String shown;
        param (name).toString (shown);
        char buffer[256] = {};
        shown.toASCII (buffer, sizeof (buffer));
        return buffer;
    }
    /// The entries of a list parameter.
    std::vector<std::string> entries (const char* name)
    {
        std::vector<std::string> result;
        Tyx::IParameter& list = param (name);
        for (Tyx::int64 i = 0; i <= Tyx::int64 (list.getMax ().asDouble ()); i++)
        {
            Tyx::String entry;
            list.toString (entry, Tyx::Variant (i));
            char buffer[256] = {};
            entry.toASCII (buffer, sizeof (buffer));
            result.emplace_back (buffer);
        }
        return result;
    }

    /// The device's log since the last clearLog, decoded into rows.
    std::vector<std::string> rows (uint64_t deviceID = kSetupDevice)
    {
        char id[17];
        std::snprintf (id, sizeof (id), "%016llx", static_cast<unsigned long long> (deviceID));
        std::vector<std::string> result;
        for (const std::string& line : logLines ())
        {
            std::istringstream words (line);
            std::string verb, device, hex;
            int32_t record = 0, status = 0, size = 0;
            if (!(words >> verb >> device) || device != id)
                continue;
            if (verb == "get" && words >> record >> status)
                result.push_back ("get " + std::to_string (record) + (status ? " " + std::to_string (status) : ""));
            else if (verb == "set" && words >> record >> size >> hex)
                result.push_back (decodeSet (record, hex));
            else if (verb == "firmware" || verb == "upgrade")
                result.push_back (verb);
        }
        return result;
    }

    /// The rows of sets only.
    std::vector<std::string> sets ()
    {
        std::vector<std::string> result;
        for (const std::string& row : rows ())
            if (row.rfind ("set ", 0) == 0)
                result.push_back (row);
        return result;
    }

    static std::string decodeSet (int32_t record, const std::string& hex)
    {
        std::vector<unsigned char> bytes;
        for (size_t i = 0; i + 1 < hex.size (); i += 2)
            bytes.push_back (static_cast<unsigned char> (std::stoi (hex.substr (i, 2), nullptr, 16)));
        auto intAt = [&bytes] (size_t offset) {
            int32_t value = 0;
            if (offset + 4 <= bytes.size ())
                std::memcpy (&value, bytes.data () + offset, 4);
            return value;
        };
        std::string row = "set " + std::to_string (record);
        switch (record)
        {
        case kRecordSampleRate:
        {
            float rate = 0;
            std::memcpy (&rate, bytes.data () + 4, 4);
            char text[32];
            std::snprintf (text, sizeof (text), " %g", double (rate));
            return row + text;
        }
        case kRecordClockSource:
        {
            std::string name;
            for (size_t i = 8; i < bytes.size () && bytes[i] != 0; i++)
                name += char (bytes[i]);
            return row + " " + std::to_string (intAt (4)) + " " + name;
        }
        case kRecordDigitalMode: return row + " " + std::to_string (intAt (4)) + " " + std::to_string (intAt (8));
        case kRecordLockoutCode:
            for (size_t offset = 4; offset < 28; offset += 4)
                row += " " + std::to_string (intAt (offset));
            return row;
        default: return row + " " + std::to_string (intAt (4));
        }
    }

    /// Hex of a record's bytes from offset 4, for the simulator's "answer" command.
    template <class R>
    static std::string answerBytes (const R& record)
    {
        static const char digits[] = "0123456789abcdef";
        const auto* bytes = reinterpret_cast<const unsigned char*> (&record);
        std::string hex;
        for (size_t i = 4; i < sizeof (R); i++)
        {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        return hex;
    }

    Tyx::AutoPtr<SetupComponent> page;
};

} // namespace Veltaron::Testing
