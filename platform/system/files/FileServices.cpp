// The exported getters of the file services. The services are made together on first use and never freed:
// static destructors of the program may still reach the file system after the module has ended.

#include "tyx/system/SystemModule.h"
#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/FileTypeRegistry.h"
#include "files/FileUtilities.h"
#include "files/System.h"

#include "tyx/strings/String.h"

namespace {

struct FileServices
{
    Tyx::Files::FileSystem fileSystem;
    Tyx::Files::FileUtilities fileUtilities {fileSystem};
    Tyx::Files::FileTypeRegistry fileTypeRegistry;
    Tyx::Files::System system;
    Tyx::Files::ExecutableLoader executableLoader;

    static FileServices& get ()
    {
        static FileServices* services = ::new FileServices;
        return *services;
    }
};

} // namespace

Tyx::IFileSystem* GetFileSystem ()
{
    return &FileServices::get ().fileSystem;
}

Tyx::IFileUtilities* GetFileUtilities ()
{
    return &FileServices::get ().fileUtilities;
}

Tyx::IFileTypeRegistry* GetFileTypeRegistry ()
{
    return &FileServices::get ().fileTypeRegistry;
}

Tyx::ISystem* GetSystem ()
{
    return &FileServices::get ().system;
}

Tyx::IExecutableLoader* GetExecutableLoader ()
{
    return &FileServices::get ().executableLoader;
}

Tyx::tresult GetModuleIdentifier (Tyx::String& identifier, void* module)
{
    try
    {
        std::string text = Tyx::Files::ExecutableLoader::getModuleIdentifier (module);
        identifier.clear ();
        if (text.empty ())
            return Tyx::kResultFailed;
        return Tyx::Files::decodeUtf8 (identifier, text.data (), text.size ()) ? Tyx::kResultOk : Tyx::kResultFailed;
    }
    catch (...)
    {
        return Tyx::kOutOfMemory;
    }
}
