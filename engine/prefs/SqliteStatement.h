#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace sl {

class SqliteDatabase;

// One prepared statement; finalised when destroyed. Values only ever enter through bind*(),
// never through the SQL text. Move-only.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return mStmt != nullptr; }

    // Parameters are numbered from 1. Text is copied by SQLite.
    bool bind(int index, std::string_view text);
    bool bind(int index, std::int64_t value);
    bool bind(int index, double value);

    // Column types as SQLite reports them.
    enum class ColumnType { Integer, Float, Text, Blob, Null };

    // Steps once: Row (a row is ready), Done, or Error.
    enum class Step { Row, Done, Error };
    Step step();
    // Runs the statement to completion; true when it finished without an error.
    bool run();
    // Clears bindings and rewinds, ready for the next use.
    void reset();

    ColumnType columnType(int col) const;
    std::int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    std::string columnText(int col) const;

private:
    sqlite3_stmt* mStmt = nullptr;
};

} // namespace sl
