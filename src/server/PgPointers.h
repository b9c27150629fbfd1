#pragma once

#include <libpq-fe.h>

#include <memory>

// Owners of libpq's handles: a connection is finished and a result cleared when its
// owner goes.
struct PgConnectionDeleter {
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
struct PgResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionDeleter>;
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;
