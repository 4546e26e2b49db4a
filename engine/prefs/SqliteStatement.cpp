/*
 * Wraps one sqlite3_stmt from preparation to finalisation. A failed prepare leaves a null handle,
 * on which bind(), step() and run() report failure. The usual cycle is to bind, step, read columns
 * while a row is current, then reset() before binding again, because SQLite refuses new bindings
 * on a statement that is part-way through.
 */
#include "engine/prefs/SqliteStatement.h"

#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace sl {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) {
    if (!db.raw() || sqlite3_prepare_v2(db.raw(), sql, -1, &mStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(mStmt);
        mStmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(mStmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept : mStmt(std::exchange(o.mStmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(mStmt);
        mStmt = std::exchange(o.mStmt, nullptr);
    }
    return *this;
}

bool SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before
    // step(). The explicit length means the view needs no terminator.
    return mStmt && sqlite3_bind_text64(mStmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::int64_t value) {
    return mStmt && sqlite3_bind_int64(mStmt, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, double value) { return mStmt && sqlite3_bind_double(mStmt, index, value) == SQLITE_OK; }

SqliteStatement::Step SqliteStatement::step() {
    if (!mStmt) return Step::Error;
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    return Step::Error;
}

bool SqliteStatement::run() {
    Step s;
    // Rows are discarded; only the way the statement ends matters.
    while ((s = step()) == Step::Row) {
    }
    return s == Step::Done;
}

void SqliteStatement::reset() {
    if (!mStmt) return;
    sqlite3_reset(mStmt);
    // sqlite3_reset keeps the old parameter values, so they are cleared separately.
    sqlite3_clear_bindings(mStmt);
}

SqliteStatement::ColumnType SqliteStatement::columnType(int col) const {
    // Check the type before reading a value: the column readers convert silently, and SQLite
    // leaves the reported type undefined after a conversion.
    switch (sqlite3_column_type(mStmt, col)) {
    case SQLITE_INTEGER: return ColumnType::Integer;
    case SQLITE_FLOAT: return ColumnType::Float;
    case SQLITE_TEXT: return ColumnType::Text;
    case SQLITE_BLOB: return ColumnType::Blob;
    default: return ColumnType::Null;
    }
}

std::int64_t SqliteStatement::columnInt(int col) const { return sqlite3_column_int64(mStmt, col); }

double SqliteStatement::columnDouble(int col) const { return sqlite3_column_double(mStmt, col); }

std::string SqliteStatement::columnText(int col) const {
    // The text is fetched before its size because fetching may convert the value and change its
    // byte count. Using that count keeps embedded zero bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, col));
    const int n = sqlite3_column_bytes(mStmt, col);
    return p ? std::string(p, std::size_t(n)) : std::string();
}

} // namespace sl
