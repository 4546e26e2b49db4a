#pragma once

#include <string>

struct sqlite3;

namespace sl {

// Owns one SQLite connection; closes it when destroyed. Move-only.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& o) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& o) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating if needed) a database file, or ":memory:" for a private in-memory one.
    // On failure the connection stays closed and error() says why.
    bool open(const std::string& path, bool create = true);
    void close();
    bool isOpen() const { return mDb != nullptr; }

    // Runs fixed SQL that has no parameters (schema, pragmas, transactions). Never pass data here.
    bool exec(const char* sql);
    // Copies every table of this database into `dst` (which is overwritten).
    bool copyTo(SqliteDatabase& dst);

    // The last error of this connection, or the failure to open it.
    std::string error() const;
    int errorCode() const;
    sqlite3* raw() const { return mDb; }

private:
    sqlite3* mDb = nullptr;
    std::string mOpenError;
    int mOpenCode = 0;
};

} // namespace sl
