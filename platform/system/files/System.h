#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/ISystem.h"

#include <mutex>
#include <string>

namespace Tyx::Files {

/// The system folders after the XDG base and user directories, so a test can move all of them by pointing
/// HOME and XDG_* at a folder of its own. Nothing is cached: the environment is read on every call.
class System : public Unknown, public ISystem
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISystem
    void setIdentity (const String& company, const String& title) override;
    bool getFolder (IUrl& url, int32 code) override;
    void getSystemText (String& text) override;
    void getCreatorText (String& text) override;
    uint32 getProcessorFeatures () override;
    bool resolveLocalUrl (IUrl& native, const IUrl& url) override;

    /// The POSIX path of a folder code; empty for an unknown code or without an absolute home.
    std::string getFolderPath (int32 code);

private:
    std::mutex lock;
    std::string company = "Veltaron";
    std::string title = "OXcontrolpanel";
    /// The program's folder below the company's: named after the application ID, never after the title, so the
    /// settings stay where they are whatever the title reads.
    static constexpr char kProgramFolder[] = "OXcontrolpanel";
};

/// Modules and their files, found with dladdr.
class ExecutableLoader : public Unknown, public IExecutableLoader
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IExecutableLoader
    bool getImage (IUrl& url, void* module) override;

    /// The file of the module that holds the address (null: the program); empty when unknown.
    static std::string getModulePath (void* module);
    /// The bundle identifier of a module: the build's prefix, "." and the module name (the library name without
    /// "lib" and ".so", or the program's file name).
    static std::string getModuleIdentifier (void* module);
};

} // namespace Tyx::Files
