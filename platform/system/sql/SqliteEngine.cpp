#include "sql/SqliteEngine.h"

#include "tyx/core/url/IUrl.h"
#include "sql/SqliteConnection.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <climits>

namespace Tyx::Sqlite {

namespace {

IUnknown* createEngine (UIDRef, void*)
{
    auto* engine = new SqliteEngine;
    return engine ? static_cast<Database::ISqlEngine*> (engine) : nullptr;
}

/// The module offers the engine from the moment it is loaded: the framework asks for it by class ID only.
const tresult registeredAtLoad = registerSqlClasses (*GetPlugInManager ());

} // namespace

tresult SqliteEngine::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<Database::ISqlEngine> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

Database::ISqlConnection* SqliteEngine::openConnection (const IUrl& file)
{
    // Only a file on this machine is a database file; the POSIX path of any other URL would name a
    // different place than the URL does.
    if (!file.isNativePath () || file.getType () != IUrl::kFile)
        return nullptr;
    char path[PATH_MAX];
    if (!file.toPOSIXPath (path, sizeof (path)))
        return nullptr;
    return SqliteConnection::open (path);
}

tresult registerSqlClasses (IPlugInManager& manager)
{
    PlugInClassInfo info;
    info.classID = Database::kSqlEngineClassID;
    info.name = "Tyx:SqlEngine";
    info.category = "Database";
    info.description = "SQL engine on SQLite 3";
    tresult result = manager.registerClass (info, &createEngine, nullptr);
    // Also the interface's default class, for a request that names no class.
    info.classID = Database::ISqlEngine::iid;
    info.name = "Tyx:SqlEngine.default";
    manager.registerClass (info, &createEngine, nullptr);
    return result;
}

} // namespace Tyx::Sqlite
