#include "engine/prefs/PrefStore.h"

#include "engine/scene/AppPaths.h"
#include "engine/scene/DamagedFile.h"
#include "engine/scene/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace sl {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value's own type (integer,
// real, text) exactly as written.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// SQLite names its side files by appending these to the database's file name, so they have to be
// renamed together with it.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

// Another connection holds a lock: the file is in use, not damaged.
bool busyCode(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

} // namespace

// The store is usable from construction on; open() later swaps the memory database for a file.
PrefStore::PrefStore() { openInMemory(); }

// Statements are released while their connection is still open.
PrefStore::~PrefStore() { dropStatements(); }

fs::path PrefStore::defaultPath() {
    const std::string dir = AppPaths::userDataDir();
    if (dir.empty()) return {};
    return fs::path(dir) / "prefs.db";
}

void PrefStore::dropStatements() {
    mGet = {};
    mSet = {};
    mDelete = {};
    mDeleteAll = {};
    mKeys = {};
}

bool PrefStore::prepareStatements() {
    mGet = SqliteStatement(mDb, "SELECT value FROM prefs WHERE key = ?1");
    // An existing row is updated in place, and its value may change type, since the column has
    // none of its own.
    mSet = SqliteStatement(mDb, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    mDelete = SqliteStatement(mDb, "DELETE FROM prefs WHERE key = ?1");
    mDeleteAll = SqliteStatement(mDb, "DELETE FROM prefs");
    mKeys = SqliteStatement(mDb, "SELECT key FROM prefs ORDER BY key");
    return mGet.valid() && mSet.valid() && mDelete.valid() && mDeleteAll.valid() && mKeys.valid();
}

// Also the last resort of the fallback path, so it starts from nothing: path, warnings, statements
// and contents are all discarded.
void PrefStore::openInMemory() {
    dropStatements();
    mDb.close();
    mPath.clear();
    mWarned.clear();
    const bool ok = mDb.open(":memory:") && mDb.exec(kSchema) && prepareStatements();
    // Only a broken SQLite build or no memory at all ends here.
    if (!ok) Log::write("prefs: cannot create the in-memory store: " + mDb.error());
}

// Replaces the current database with a memory one, optionally carrying its contents over. The
// reason is logged first, before openInMemory() clears the path and the warnings.
void PrefStore::fallBackToMemory(const std::string& why, bool keepContents) {
    Log::write("prefs: " + why + "; settings are kept in memory for this session only");
    // The old connection is moved out rather than closed, so it can still be read for the copy; it
    // goes away when this method returns.
    SqliteDatabase old = std::move(mDb);
    dropStatements();
    openInMemory();
    // The old database may never have opened, in which case there is nothing to copy.
    if (keepContents && old.isOpen()) {
        if (!old.copyTo(mDb)) Log::write("prefs: could not read the stored values back: " + old.error());
        // The copy replaced the schema and data; the cached statements point at the old pages.
        dropStatements();
        // The copied file may lack the tables, for example when it was empty, so the schema is
        // applied again before preparing.
        if (!mDb.exec(kSchema) || !prepareStatements()) {
            Log::write("prefs: the stored values could not be used: " + mDb.error());
            openInMemory();
        }
    }
}

bool PrefStore::setAside(const fs::path& path, const std::string& verdict) {
    const fs::path target = DamagedFile::asideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::write("prefs: " + path.string() + " is damaged (" + verdict + ") and could not be moved aside (" +
                   ec.message() + ")");
        return false;
    }
    // A journal left beside a damaged file belongs to it; SQLite would replay it into the fresh one.
    for (const char* suffix : kCompanions) {
        fs::path from = path;
        from += suffix;
        if (!fs::exists(from, ec)) continue;
        fs::path to = target;
        to += suffix;
        fs::rename(from, to, ec);
        if (ec) fs::remove(from, ec);
    }
    Log::write("prefs: " + path.string() + " is damaged (" + verdict + "); moved it to " + target.string() +
               " and started a fresh store");
    return true;
}

PrefStore::OpenResult PrefStore::openFile(const fs::path& path, std::string& why) {
    if (!mDb.open(path.string())) {
        why = "cannot open " + path.string() + ": " + mDb.error();
        return OpenResult::Unwritable;
    }
    // While another process holds the file locked, SQLite retries for this long before it
    // answers "busy"; then the file is in use, and this run goes on in memory.
    sqlite3_busy_timeout(mDb.raw(), mBusyTimeoutMs);
    auto busy = [&](const char* during) {
        why = path.string() + " is in use by another process (" + mDb.error() + " during " + during +
              "); the file is left untouched";
        return OpenResult::Busy;
    };
    // A file that is not a database fails the first statement that reads it (SQLITE_NOTADB).
    if (!mDb.exec("PRAGMA journal_mode=DELETE") || !mDb.exec("PRAGMA synchronous=FULL")) {
        const int code = mDb.errorCode() & 0xff;
        if (busyCode(code)) return busy("opening");
        why = mDb.error();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return OpenResult::Damaged;
        return OpenResult::Unwritable;
    }
    {
        // Only a verdict of the check itself is damage; an error running it is not.
        SqliteStatement check(mDb, "PRAGMA quick_check");
        const auto step = check.valid() ? check.step() : SqliteStatement::Step::Error;
        const int code = mDb.errorCode() & 0xff;
        if (step == SqliteStatement::Step::Error && busyCode(code)) return busy("the integrity check");
        if (step == SqliteStatement::Step::Error) {
            why = "integrity check could not run: " + mDb.error();
            return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Unwritable;
        }
        if (step != SqliteStatement::Step::Row || check.columnText(0) != "ok") {
            why = "integrity check: " + (step == SqliteStatement::Step::Row ? check.columnText(0) : std::string("no verdict"));
            return OpenResult::Damaged;
        }
    }
    // A file that holds anything but our two tables belongs to someone else (or was pointed at
    // by mistake): it is left exactly as it is.
    {
        SqliteStatement schema(mDb, "SELECT type, name FROM sqlite_master");
        std::vector<std::string> ours;
        for (auto st = schema.step(); ; st = schema.step()) {
            if (st == SqliteStatement::Step::Error) {
                if (busyCode(mDb.errorCode() & 0xff)) return busy("reading the layout");
                why = "cannot read the layout: " + mDb.error();
                return OpenResult::Unwritable;
            }
            if (st != SqliteStatement::Step::Row) break;
            const std::string type = schema.columnText(0), name = schema.columnText(1);
            if (type == "table" && (name == "prefs" || name == "meta")) {
                ours.push_back(name);
                continue;
            }
            if (type == "index" && name.starts_with("sqlite_autoindex_")) continue;
            why = path.string() + " holds a " + type + " '" + name + "' that is not part of a preference store";
            return OpenResult::Foreign;
        }
        for (const std::string& table : ours) {
            const std::string columns = "SELECT key, value FROM " + table + " LIMIT 0"; // fixed names only
            if (!SqliteStatement(mDb, columns.c_str()).valid()) {
                why = path.string() + " has a table '" + table + "' of another layout";
                return OpenResult::Foreign;
            }
        }
    }
    if (!mDb.exec(kSchema)) {
        const int code = mDb.errorCode() & 0xff;
        if (busyCode(code)) return busy("creating the tables");
        why = mDb.error();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return OpenResult::Damaged;
        if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_FULL || code == SQLITE_IOERR ||
            code == SQLITE_PERM)
            return OpenResult::Unwritable;
        return OpenResult::Damaged;
    }
    if (!prepareStatements()) {
        why = "cannot prepare statements: " + mDb.error();
        return OpenResult::Damaged;
    }
    // Prove that the file takes a committed write now rather than at the first setting change.
    // The counter changes every time: SQLite skips writing a row that would not change.
    SqliteStatement probe(mDb, "INSERT INTO meta(key, value) VALUES('opens', 1) "
                               "ON CONFLICT(key) DO UPDATE SET value = value + 1");
    if (!probe.run()) {
        if (busyCode(mDb.errorCode() & 0xff)) return busy("the first write");
        why = "cannot write " + path.string() + ": " + mDb.error();
        return OpenResult::Unwritable;
    }
    return OpenResult::Ok;
}

bool PrefStore::open(const fs::path& path) {
    dropStatements();
    mDb.close();
    mPath.clear();
    mWarned.clear();
    if (path.empty()) {
        fallBackToMemory("no location for the preference file (HOME is not set)", false);
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        fallBackToMemory("cannot create " + path.parent_path().string() + ": " + ec.message(), false);
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        const OpenResult r = openFile(path, why);
        if (r == OpenResult::Ok) {
            mPath = path;
            return true;
        }
        if (r == OpenResult::Unwritable) {
            // Whatever the file still holds stays readable for this session.
            fallBackToMemory(why, true);
            return false;
        }
        if (r == OpenResult::Busy || r == OpenResult::Foreign) {
            // Not ours to change: nothing is read from it or written to it this run.
            fallBackToMemory(why, false);
            return false;
        }
        dropStatements();
        mDb.close();
        if (attempt > 0 || !setAside(path, why)) break;
    }
    fallBackToMemory("cannot use " + path.string(), false);
    return false;
}

// On true, mGet stands on the row so that the caller can read column 0, and the caller must reset
// it afterwards: an unfinished SELECT holds a read lock on the file. A missing key and a read
// error both return false, but only the error is logged.
bool PrefStore::readRow(const std::string& key, SqliteStatement::ColumnType& type) {
    // SQLite refuses to bind to a statement that is still mid-run.
    mGet.reset();
    if (!mGet.bind(1, key)) return false;
    const auto s = mGet.step();
    if (s == SqliteStatement::Step::Error) Log::write("prefs: cannot read \"" + key + "\": " + mDb.error());
    if (s != SqliteStatement::Step::Row) {
        mGet.reset();
        return false;
    }
    type = mGet.columnType(0);
    return true;
}

void PrefStore::warnType(const std::string& key, const char* wanted) {
    // insert() reports whether the key was new, so a setting read every frame logs once, until it
    // is deleted or the store is reopened.
    if (mWarned.insert(key).second)
        Log::write("prefs: \"" + key + "\" is not stored as " + wanted + "; reading the default");
}

std::int32_t PrefStore::getInt(const std::string& key, std::int32_t fallback) {
    SqliteStatement::ColumnType t;
    if (!readRow(key, t)) return fallback;
    // Types are not converted: a stored 1.0 or "1" yields the fallback here, just as a stored
    // integer does in getFloat().
    if (t != SqliteStatement::ColumnType::Integer) {
        mGet.reset();
        warnType(key, "an integer");
        return fallback;
    }
    const std::int64_t v = mGet.columnInt(0);
    mGet.reset();
    // Only a file edited by hand holds more than 32 bits.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // Clamped rather than truncated: 3000000000 reads as 2147483647, not as a negative number.
    return std::int32_t(v < lo ? lo : v > hi ? hi : v);
}

float PrefStore::getFloat(const std::string& key, float fallback) {
    SqliteStatement::ColumnType t;
    if (!readRow(key, t)) return fallback;
    if (t != SqliteStatement::ColumnType::Float) {
        mGet.reset();
        warnType(key, "a float");
        return fallback;
    }
    const double v = mGet.columnDouble(0);
    mGet.reset();
    const float f = float(v);
    // A double can exceed the float range: a stored 1e300 becomes infinity and is refused here.
    if (!std::isfinite(f)) {
        warnType(key, "a finite float");
        return fallback;
    }
    return f;
}

std::string PrefStore::getString(const std::string& key, const std::string& fallback) {
    SqliteStatement::ColumnType t;
    if (!readRow(key, t)) return fallback;
    if (t != SqliteStatement::ColumnType::Text) {
        mGet.reset();
        warnType(key, "a text");
        return fallback;
    }
    // Copied before the reset, which ends the life of SQLite's own text buffer.
    std::string v = mGet.columnText(0);
    mGet.reset();
    return v;
}

// True for a row of whatever type, even a null or blob for which typeOf() returns None.
bool PrefStore::hasKey(const std::string& key) {
    SqliteStatement::ColumnType t;
    const bool found = readRow(key, t);
    mGet.reset();
    return found;
}

PrefStore::Type PrefStore::typeOf(const std::string& key) {
    SqliteStatement::ColumnType t;
    if (!readRow(key, t)) return Type::None;
    mGet.reset();
    switch (t) {
    case SqliteStatement::ColumnType::Integer: return Type::Int;
    case SqliteStatement::ColumnType::Float: return Type::Float;
    case SqliteStatement::ColumnType::Text: return Type::String;
    default: return Type::None;
    }
}

// Sorted by byte value, so "Zoom" comes before "audio". The loop ends at the first step that
// yields no row, including a failed one.
std::vector<std::string> PrefStore::keys() {
    std::vector<std::string> out;
    mKeys.reset();
    while (mKeys.step() == SqliteStatement::Step::Row) out.push_back(mKeys.columnText(0));
    mKeys.reset();
    return out;
}

template <class BindArgs>
bool PrefStore::runWrite(SqliteStatement PrefStore::*st, BindArgs bindArgs, const char* what, const std::string& key) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqliteStatement& s = this->*st;
        s.reset();
        const bool ok = bindArgs(s) && s.run();
        s.reset();
        if (ok) {
            if (mAfterWrite) mAfterWrite(key);
            return true;
        }
        const std::string why = mDb.error();
        // Inside a batch the whole batch is rolled back and moved to memory by writeTogether.
        if (mBatchDepth > 0 && !inMemory()) {
            if (!mBatchFailed) mBatchError = std::string("cannot ") + what + " \"" + key + "\" in " + mPath.string() + " (" + why + ")";
            mBatchFailed = true;
            return false;
        }
        if (inMemory()) break;
        // Full disk, file made read-only, removed medium: keep playing from memory.
        fallBackToMemory(std::string("cannot ") + what + " \"" + key + "\" in " + mPath.string() + " (" + why + ")", true);
    }
    Log::write(std::string("prefs: cannot ") + what + " \"" + key + "\": " + mDb.error());
    return false;
}

bool PrefStore::setInt(const std::string& key, std::int32_t value) {
    return runWrite(&PrefStore::mSet, [&](SqliteStatement& s) { return s.bind(1, key) && s.bind(2, std::int64_t(value)); },
                    "write", key);
}

bool PrefStore::setFloat(const std::string& key, float value) {
    // SQLite would store NaN as NULL, which getFloat() could not read back.
    if (!std::isfinite(value)) {
        Log::write("prefs: rejected a non-finite value for \"" + key + "\"; the stored value is unchanged");
        return false;
    }
    return runWrite(&PrefStore::mSet, [&](SqliteStatement& s) { return s.bind(1, key) && s.bind(2, double(value)); },
                    "write", key);
}

bool PrefStore::setString(const std::string& key, const std::string& value) {
    return runWrite(&PrefStore::mSet, [&](SqliteStatement& s) { return s.bind(1, key) && s.bind(2, std::string_view(value)); },
                    "write", key);
}

bool PrefStore::deleteKey(const std::string& key) {
    // Forgetting the key lets a wrongly typed value written later be reported again.
    mWarned.erase(key);
    return runWrite(&PrefStore::mDelete, [&](SqliteStatement& s) { return s.bind(1, key); }, "delete", key);
}

// Empties prefs only; the open counter in meta stays.
bool PrefStore::deleteAll() {
    mWarned.clear();
    return runWrite(&PrefStore::mDeleteAll, [](SqliteStatement&) { return true; }, "delete", std::string("every key"));
}

bool PrefStore::writeTogether(const std::function<void()>& writes) {
    if (mBatchDepth > 0) {
        writes();
        return !mBatchFailed;
    }
    ++mBatchDepth;
    mBatchFailed = false;
    mBatchError.clear();
    // IMMEDIATE takes the write lock now (waiting out another process's, as any write does), so
    // what the batch reads is what it writes over.
    bool ok = mDb.exec("BEGIN IMMEDIATE");
    if (!ok) {
        mBatchFailed = true;
        mBatchError = "cannot begin a batch of writes in " + mPath.string() + " (" + mDb.error() + ")";
    } else {
        writes();
        ok = !mBatchFailed && mDb.exec("COMMIT");
        if (!ok && !mBatchFailed) mBatchError = "cannot commit a batch of writes to " + mPath.string() + " (" + mDb.error() + ")";
        if (!ok) mDb.exec("ROLLBACK");
    }
    if (!ok && !inMemory()) {
        // The file holds none of the batch: carry on from its contents in memory, and redo the
        // batch there for this session.
        fallBackToMemory(mBatchError, true);
        mBatchFailed = false;
        mDb.exec("BEGIN");
        writes();
        mDb.exec("COMMIT");
    } else if (!ok) {
        Log::write("prefs: " + mBatchError);
    }
    --mBatchDepth;
    return ok;
}

} // namespace sl
