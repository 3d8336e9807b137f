#pragma once

#include "tyx/core/database/ISqlEngine.h"
#include "tyx/base/Unknown.h"

namespace Tyx {
class IPlugInManager;
}

namespace Tyx::Sqlite {

/// The SQL engine on SQLite 3: opens a connection per database file.
class SqliteEngine : public Unknown, public Database::ISqlEngine
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISqlEngine
    Database::ISqlConnection* openConnection (const IUrl& file) override;
};

/// Registers the engine's class with the plug-in manager; the module does so when it is loaded. Another
/// registration after the manager was emptied (module end) needs this call again.
tresult registerSqlClasses (IPlugInManager& manager);

} // namespace Tyx::Sqlite
