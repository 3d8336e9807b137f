/*
 * Wraps one database connection made by a SQL engine that the plug-in manager creates for each
 * object. The engine lives as long as the object; the connection comes and goes with open and
 * close, and each request passes to it only while open, its result code turned into a bool.
 */
#include "core/database/SqlConnection.h"

#include "tyx/strings/String.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Database {

TYX_DEFINE_CLASS_HIDDEN (SqlConnection, Object);

namespace {

ISqlEngine* createEngine ()
{
    IPlugInManager* manager = GetPlugInManager ();
    if (!manager)
        return nullptr;
    void* object = nullptr;
    // The reference createInstance hands out becomes the object's engine; without it, open always
    // fails.
    if (manager->createInstance (kSqlEngineClassID, ISqlEngine::iid, &object) != kResultOk)
        return nullptr;
    return static_cast<ISqlEngine*> (object);
}

} // namespace

SqlConnection::SqlConnection ()
: engine (createEngine ())
{
}

SqlConnection::SqlConnection (const SqlConnection& other)
: Object (other), engine (createEngine ())
{
}

SqlConnection::~SqlConnection ()
{
    // The connection comes from the engine, so it is released before the engine goes.
    connection.release ();
    if (engine)
    {
        ISqlEngine* released = engine;
        engine = nullptr;
        // The engine goes back through the manager that made it; with no manager, a plain release
        // gives back the reference.
        if (IPlugInManager* manager = GetPlugInManager ())
            manager->releaseInstance (released);
        else
            released->release ();
    }
}

bool SqlConnection::open (const IUrl& file)
{
    if (connection || !engine)
        return false;
    connection = adopt (engine->openConnection (file));
    return connection != nullptr;
}

void SqlConnection::close ()
{
    connection.release ();
}

bool SqlConnection::execute (const char* sql)
{
    return connection && sql && connection->execute (sql) == kResultOk;
}

bool SqlConnection::beginTransaction ()
{
    return connection && connection->beginTransaction () == kResultOk;
}

bool SqlConnection::commitTransaction ()
{
    return connection && connection->commitTransaction () == kResultOk;
}

bool SqlConnection::rollbackTransaction ()
{
    return connection && connection->rollbackTransaction () == kResultOk;
}

void SqlConnection::getLastError (String& message) const
{
    // Cleared first, so a closed connection yields an empty message.
    message.clear ();
    if (connection)
        connection->getLastError (message);
}

Object* SqlConnection::clone () const
{
    return new SqlConnection (*this);
}

} // namespace Tyx::Database
