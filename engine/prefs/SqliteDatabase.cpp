/*
 * Manages the lifetime of one SQLite connection and remembers why an open failed. A failed open
 * leaves mDb null, so the message and code are saved in members; once a connection exists, both
 * are read live from SQLite instead.
 */
#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace sl {

SqliteDatabase::~SqliteDatabase() { close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& o) noexcept
    : mDb(std::exchange(o.mDb, nullptr)), mOpenError(std::move(o.mOpenError)), mOpenCode(o.mOpenCode) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& o) noexcept {
    if (this != &o) {
        close();
        mDb = std::exchange(o.mDb, nullptr);
        mOpenError = std::move(o.mOpenError);
        mOpenCode = o.mOpenCode;
    }
    return *this;
}

bool SqliteDatabase::open(const std::string& path, bool create) {
    close();
    mOpenError.clear();
    mOpenCode = SQLITE_OK;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        mOpenCode = rc;
        // SQLite can hand back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close below, which does nothing on null.
        mOpenError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // Wait up to two seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db, 2000);
    mDb = db;
    return true;
}

void SqliteDatabase::close() {
    // The _v2 close tolerates statements that are still prepared: SQLite frees the connection once
    // the last one is finalised.
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

bool SqliteDatabase::exec(const char* sql) {
    if (!mDb) return false;
    return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::copyTo(SqliteDatabase& dst) {
    if (!mDb || !dst.mDb) return false;
    sqlite3_backup* b = sqlite3_backup_init(dst.mDb, "main", mDb, "main");
    if (!b) return false;
    const int step = sqlite3_backup_step(b, -1);
    // Finish is called even after a failed step, because it releases the backup object. The -1
    // above asks for all pages at once, so success means SQLITE_DONE.
    const int fin = sqlite3_backup_finish(b);
    return step == SQLITE_DONE && fin == SQLITE_OK;
}

std::string SqliteDatabase::error() const {
    if (!mDb) return mOpenError.empty() ? "not open" : mOpenError;
    return sqlite3_errmsg(mDb);
}

int SqliteDatabase::errorCode() const { return mDb ? sqlite3_extended_errcode(mDb) : mOpenCode; }

} // namespace sl
