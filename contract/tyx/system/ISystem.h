#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IUrl;
class String;

/// Where the program keeps things, and what it runs on.
class ISystem : public IUnknown
{
public:
    /// Codes of getFolder.
    enum FolderCode : int32
    {
        kAppSupportFolder = 0x41707073,     ///< 'Apps': $XDG_CONFIG_HOME/<company>/OXcontrolpanel
        kSettingsFolder = 0x53657474,       ///< 'Sett': the same folder as 'Apps'
        kContentFolder = 0x436f6e74,        ///< 'Cont': the documents folder
        kDocumentsFolder = 0x446f6373,      ///< 'Docs': the documents folder
        kDesktopFolder = 0x4465736b,        ///< 'Desk': the desktop folder
        kDeploymentFolder = 0x4465706c,     ///< 'Depl': $XDG_DATA_HOME/<company>
        kTempFolder = 0x54656d70            ///< 'Temp': $TMPDIR or /tmp
    };

    /// The company ("Veltaron" by default), which names the folders, and the program's title, which goes into
    /// the creator text only: the program's own folder keeps its name ("OXcontrolpanel") whatever the title.
    virtual void setIdentity (const String& company, const String& title) = 0;
    /// The folder of a code as a folder URL; false for an unknown code or when the environment names no
    /// absolute home. The folder is not made.
    virtual bool getFolder (IUrl& url, int32 code) = 0;
    /// The operating system, its release and the machine ("Linux 6.1.0 x86_64").
    virtual void getSystemText (String& text) = 0;
    /// The company and program names ("Veltaron OXcontrolpanel").
    virtual void getCreatorText (String& text) = 0;
    /// Bits of getProcessorFeatures.
    enum ProcessorFeature : uint32
    {
        kProcessorMMX = 1 << 0,
        kProcessorSSE = 1 << 1,
        kProcessorSSE2 = 1 << 2,
        kProcessorSSE3 = 1 << 3,
        kProcessorSSE41 = 1 << 4,
        kProcessorAVX = 1 << 5
    };
    /// What the processor offers, ProcessorFeature bits.
    virtual uint32 getProcessorFeatures () = 0;
    /// The native ("file") URL of a "local" or "file" URL: the same absolute path and kind. False, and native
    /// unchanged, for an empty or relative path, a host other than "localhost" and every other protocol.
    virtual bool resolveLocalUrl (IUrl& native, const IUrl& url) = 0;

    static constexpr UIDBytes iid = uidFromText ("{04185647-b764-41fc-a34f-8637d783ddb7}");
};

/// The files the program and its modules were loaded from.
class IExecutableLoader : public IUnknown
{
public:
    /// The bundle of a module (an address inside it; null is the program): the program's resource folder for
    /// the program, the library file for a library module.
    virtual bool getImage (IUrl& url, void* module) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9c37548f-d179-4181-b8ed-851b0d855ea1}");
};

} // namespace Tyx
