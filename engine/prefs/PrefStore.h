#pragma once

#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sl {

// The persistent key-value store of a runtime (Runtime::prefs()): named 32-bit integers, 32-bit floats and
// texts in one SQLite file.
//
// Durability: rollback journal (journal_mode=DELETE) with synchronous=FULL; every write is its
// own transaction, committed before the call returns, so an application crash (or a power cut)
// loses nothing that was already written.
//
// Types: a key holds one value of one type; writing a key with another type replaces it. Reading
// a key with the getter of another type (getFloat on an integer, getInt on a text, ...) does not
// convert: it returns the caller's default, as for a missing key, and logs once per key. hasKey
// is true whatever the type. typeOf() tells the stored type.
//
// Failure handling: a file that the integrity check finds damaged (or that is not a database)
// is renamed aside to "<file>.damaged-<YYYYMMDD-HHMMSS>" (kept, never deleted, with its
// journal), a log line names both paths and the verdict, and a fresh file is used. A file locked
// by another process (still busy after the busy timeout) and a file that holds tables or views
// other than a store's own are never touched: a log line says which, and the run goes on in
// memory. When the file cannot be created or written (read-only
// directory or file, full disk, missing home) a log line says why and the store carries on in
// memory, starting from whatever the file still held; later writes then last for the session.
// Main thread only.
class PrefStore {
public:
    enum class Type { None, Int, Float, String };

    // A fresh store starts in memory.
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Opens (creating the file and its directories if needed) the store at `path`. Returns true
    // when the store is backed by that file, false when it fell back to memory (logged).
    bool open(const std::filesystem::path& path);
    // Drops the current store and starts an empty one in memory (tests, the headless runner).
    void openInMemory();
    // $XDG_DATA_HOME/strikeline/prefs.db (an absolute XDG_DATA_HOME only), else
    // $HOME/.local/share/strikeline/prefs.db; empty when neither variable is usable.
    static std::filesystem::path defaultPath();

    // How long open() waits for another process's lock before it gives up on the file for
    // this run (milliseconds, >= 0; 2000 by default). Tests shorten it.
    void setBusyTimeout(int ms) { mBusyTimeoutMs = ms < 0 ? 0 : ms; }

    bool inMemory() const { return mPath.empty(); }
    // The file in use; empty while in memory.
    const std::filesystem::path& path() const { return mPath; }

    // Reads: the stored value, or `fallback` when the key is missing or holds another type.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    std::string getString(const std::string& key, const std::string& fallback = {});
    bool hasKey(const std::string& key);
    Type typeOf(const std::string& key);
    // Every key, sorted (for the inspector and tests).
    std::vector<std::string> keys();

    // Writes take effect at once and are committed before returning. false when nothing was
    // stored: a NaN or infinite float is rejected (logged) and the old value stays.
    bool setInt(const std::string& key, std::int32_t value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    bool deleteKey(const std::string& key);
    bool deleteAll();

    // Runs `writes` (calls of this store's setters and getters) as one transaction: every write
    // inside reaches the file together at the end, or none does, whatever stops the process in
    // between; reads inside see the writes before them. A call inside another joins it. When the
    // file refuses the batch, it is rolled back, the store moves to memory (logged, as for one
    // failed write) and `writes` runs again there, so the session still sees them; false then.
    bool writeTogether(const std::function<void()>& writes);
    // Fault injection for tests: called with the key after each write has run (inside a batch,
    // before its commit). A test's hook may end the process there.
    void setAfterWriteHook(std::function<void(const std::string& key)> hook) { mAfterWrite = std::move(hook); }

private:
    enum class OpenResult { Ok, Damaged, Unwritable, Busy, Foreign };
    OpenResult openFile(const std::filesystem::path& path, std::string& why);
    bool prepareStatements();
    void dropStatements();
    void fallBackToMemory(const std::string& why, bool keepContents);
    bool setAside(const std::filesystem::path& path, const std::string& verdict);
    // Runs a write (`bindArgs` binds the statement's parameters); when the file refuses it, moves
    // to memory keeping the contents and runs it there.
    template <class BindArgs>
    bool runWrite(SqliteStatement PrefStore::*st, BindArgs bindArgs, const char* what, const std::string& key);
    bool readRow(const std::string& key, SqliteStatement::ColumnType& type);
    void warnType(const std::string& key, const char* wanted);

    SqliteDatabase mDb;
    std::filesystem::path mPath;
    // Cached statements; declared after mDb so they are finalised first.
    SqliteStatement mGet, mSet, mDelete, mDeleteAll, mKeys;
    std::set<std::string> mWarned;
    int mBusyTimeoutMs = 2000;
    int mBatchDepth = 0;      // > 0 inside writeTogether
    bool mBatchFailed = false; // a write of the open batch was refused
    std::string mBatchError;
    std::function<void(const std::string&)> mAfterWrite;
};

} // namespace sl
