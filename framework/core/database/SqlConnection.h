#pragma once

#include "tyx/core/database/ISqlEngine.h"
#include "core/objects/Object.h"

namespace Tyx {
class IUrl;
}

namespace Tyx::Database {

/// One connection to a database file through the outside SQL engine, which the plug-in manager makes.
/// Without the engine (the module that provides it is missing) nothing opens and every request fails.
class SqlConnection : public Object
{
    TYX_DECLARE_CLASS (SqlConnection, Object)

public:
    SqlConnection ();                                   ///< makes the engine; closed
    SqlConnection (const SqlConnection& other);         ///< an engine of its own, closed: nothing is shared
    SqlConnection& operator= (const SqlConnection&) = delete;
    ~SqlConnection () override;                         ///< releases the connection, then hands back the engine

    /// Opens the database in the file; false when one is open already (it stays), without an engine, or when
    /// the engine cannot open the file.
    bool open (const IUrl& file);
    void close ();                                      ///< releases the connection; nothing when closed
    bool isOpen () const { return connection != nullptr; }     ///< a connection is open
    bool hasEngine () const { return engine != nullptr; }      ///< the plug-in manager made an engine

    /// Runs UTF-8 SQL text (table and index definitions) at once; false when closed or on an error.
    bool execute (const char* sql);
    bool beginTransaction ();                           ///< false when closed or refused
    bool commitTransaction ();                          ///< false when closed or refused
    bool rollbackTransaction ();                        ///< false when closed or refused
    /// The engine's message for the last failure; empty when closed or nothing failed.
    void getLastError (String& message) const;

    ISqlConnection* getConnection () const { return connection; }  ///< borrowed; null while closed

    // Object
    Object* clone () const override;                    ///< a new, closed connection with an engine of its own

private:
    ISqlEngine* engine = nullptr;                       ///< one reference, handed back through the plug-in manager
    AutoPtr<ISqlConnection> connection;
};

} // namespace Tyx::Database
