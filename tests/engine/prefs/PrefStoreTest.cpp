/*
 * Checks a key-value preference store backed by an SQLite file: what survives a reopen, how typed
 * reads behave, and which unusable files are moved aside, left alone or replaced by a store in
 * memory. The fixture gives its tests a fresh temporary directory and an emptied log, since both
 * files and log lines serve as evidence. Tests that take write permission away run in a forked
 * child, which reports failures as text through a pipe. Raw SQLite connections and plain byte
 * writes prepare files that the store itself would not produce.
 */
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

using namespace sl;
namespace fs = std::filesystem;

namespace {

// A private directory, removed (with its permissions restored) afterwards.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template must be a writable
        // string and dir can be taken from it only after the call.
        std::string tmpl = (fs::path(::testing::TempDir()) / "prefsXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::clearRecent();
    }
    // Some tests leave the directory at mode 0555, and an unprivileged owner can't delete entries
    // from a directory without write permission. Permissions are therefore added back before
    // remove_all. The error code keeps a failed cleanup from throwing.
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Searches the recent log lines for a fragment. The log is shared by the whole process, so a
    // test that opens several stores clears it between cases, or a line from an earlier case would
    // satisfy the check. In a forked child it searches the child's own copy.
    static bool logged(const std::string& part) {
        for (auto& l : Log::recent())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Finds files set aside from prefs.db only; a damaged file of another name doesn't match the
    // prefix. Journals moved along with their database are left out, so the count is one per
    // damaged file.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.db.damaged-") &&
                e.path().filename().string().find("-journal") == std::string::npos)
                out.push_back(e.path());
        return out;
    }
    fs::path dir;
};

// Runs fn in a child process, as an unprivileged user when the tests run as root (permissions do
// not bind root). fn returns an empty text on success, else what went wrong.
void runUnprivileged(const fs::path& dir, const std::function<std::string()>& fn) {
    // The child gives up root before it runs fn, so the directory must first belong to the user it
    // becomes, or it could not create its files there.
    if (geteuid() == 0 && chown(dir.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot hand the directory over";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A failed gtest assertion in the child would not reach the parent's results, which is why
        // fn returns text and the pipe carries it across.
        close(fds[0]);
        std::string err;
        // The group goes first: once setuid has dropped root, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) err = "skip";
        else err = fn();
        if (write(fds[1], err.data(), err.size()) < 0) _exit(2);
        // _exit skips the exit handlers and static destructors inherited from the test runner,
        // which would otherwise run a second time in the child.
        _exit(0);
    }
    // The parent must close its own write end. While it stays open, read never reports end of file
    // and the loop below would hang.
    close(fds[1]);
    std::string err;
    char buf[512];
    // Draining the pipe before waitpid matters for long texts: a child blocked on a full pipe
    // would never exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // "skip" is a reserved answer, so fn must not return it as an error text.
    if (err == "skip") GTEST_SKIP() << "cannot drop privileges";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child crashed";
    EXPECT_EQ(err, "");
}

} // namespace

TEST_F(PrefStoreTest, ValuesSurviveReopenWithTheirTypes) {
    // The "nested" directory doesn't exist yet, so open also has to create the parent directories.
    const fs::path file = dir / "nested" / "prefs.db";
    // Used both as key and as value: if either were pasted into the SQL text, the quote would end
    // the literal and the rest would run as a statement.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        PrefStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_FALSE(s.inMemory());
        s.setInt("Gcoin", 250);
        s.setInt("min", std::numeric_limits<std::int32_t>::min());
        s.setFloat("volume", 0.35f);
        s.setFloat("tiny", 1e-30f);
        s.setString("name", "ünï\ncode");
        s.setString(hostile, hostile);
        s.setInt("gone", 1);
        s.deleteKey("gone");
        s.setFloat("retyped", 2.5f);
        s.setInt("retyped", 7); // a write of another type replaces the value
    }
    PrefStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("Gcoin"), 250);
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.getFloat("volume"), 0.35f); // exact: floats round-trip bit for bit
    EXPECT_EQ(s.getFloat("tiny"), 1e-30f);
    EXPECT_EQ(s.getString("name"), "ünï\ncode");
    EXPECT_EQ(s.getString(hostile), hostile);
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.typeOf("retyped"), PrefStore::Type::Int);
    EXPECT_EQ(s.getInt("retyped"), 7);
    // Eight different keys were written and "gone" was deleted, which leaves seven. "retyped" was
    // written twice but counts once.
    EXPECT_EQ(s.keys().size(), 7u);

    // The first store stays open while the second reads the same file, so the deletion must have
    // reached the file and not just the first store's own state.
    ASSERT_TRUE(s.deleteAll());
    PrefStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_TRUE(again.keys().empty());
}

TEST_F(PrefStoreTest, WriteIsInTheFileBeforeTheCallReturns) {
    const fs::path file = dir / "prefs.db";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Dies straight after the write: no destructor, no close.
        PrefStore* s = new PrefStore;
        s->open(file);
        s->setInt("levelsUnlocked", 4);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit is checked here. Whether the child's open and write worked shows in the
    // value read back below.
    ASSERT_TRUE(WIFEXITED(status));
    PrefStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("levelsUnlocked"), 4);
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    // No open call: the store takes values without a file.
    PrefStore s;
    s.setInt("i", 3);
    s.setFloat("f", 1.5f);
    s.setString("s", "text");
    struct Case {
        const char* key;
        PrefStore::Type type;
        std::int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Each row reads one key through all three getters. Nothing is converted: "f" holds 1.5, yet
    // getInt gives 0 and not 1, and getString gives an empty text.
    const Case cases[] = {
        {"i", PrefStore::Type::Int, 3, 0.0f, ""},
        {"f", PrefStore::Type::Float, 0, 1.5f, ""},
        {"s", PrefStore::Type::String, 0, 0.0f, "text"},
        {"missing", PrefStore::Type::None, 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.hasKey(c.key), c.type != PrefStore::Type::None);
        EXPECT_EQ(s.typeOf(c.key), c.type);
        EXPECT_EQ(s.getInt(c.key), c.asInt);
        EXPECT_EQ(s.getFloat(c.key), c.asFloat);
        EXPECT_EQ(s.getString(c.key), c.asString);
    }
    // Callers' own defaults apply to a mismatch as to a missing key.
    EXPECT_EQ(s.getInt("f", -1), -1);
    EXPECT_EQ(s.getFloat("i", 9.0f), 9.0f);
    EXPECT_TRUE(logged("\"f\" is not stored as an integer"));
}

TEST_F(PrefStoreTest, NonFiniteFloatsAreRejectedAndTheOldValueStays) {
    PrefStore s;
    s.setFloat("TpsSense", 1.25f);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(s.setFloat("TpsSense", bad));
        // The key has never been written, so this shows that a rejected value doesn't create an
        // entry either.
        EXPECT_FALSE(s.setFloat("fresh", bad));
    }
    EXPECT_EQ(s.getFloat("TpsSense"), 1.25f);
    EXPECT_FALSE(s.hasKey("fresh"));
    EXPECT_TRUE(logged("non-finite"));

    // A file edited by hand: out-of-range numbers read safely.
    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(s.open(file));
    {
        // A second connection writes behind the open store's back, and the reads below still find
        // the new rows.
        SqliteDatabase raw;
        ASSERT_TRUE(raw.open(file.string()));
        ASSERT_TRUE(raw.exec("INSERT INTO prefs VALUES('huge', 1e300), ('big', 9000000000)"));
    }
    // 1e300 is beyond the largest float, about 3.4e38, so the caller's default comes back instead
    // of infinity.
    EXPECT_EQ(s.getFloat("huge", 2.0f), 2.0f);
    // Integers behave differently from floats here: 9000000000 exceeds 2147483647 and is clamped
    // to that limit, not replaced by the default.
    EXPECT_EQ(s.getInt("big"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PrefStoreTest, DamagedFileIsSetAsideAndAFreshStoreIsUsed) {
    struct Fixture {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    auto writeBytes = [](const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; };
    const Fixture fixtures[] = {
        {"garbage", [&](const fs::path& p) { writeBytes(p, std::string(3000, '\x5a') + "not a database"); }},
        {"truncated header", [&](const fs::path& p) { writeBytes(p, std::string("SQLite format 3\0\x10\0", 19) + "junk"); }},
        {"damaged pages",
         [&](const fs::path& p) {
             {
                 // The inner scope closes this connection before the file is read back as bytes,
                 // so the 2000 rows are complete on disk. That many rows spread the table over
                 // several pages.
                 SqliteDatabase db;
                 ASSERT_TRUE(db.open(p.string()));
                 ASSERT_TRUE(db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                     "INSERT INTO prefs SELECT 'key' || i, i FROM n;"));
             }
             // Keep the header and the first page, scramble the tree pages behind them.
             std::string bytes = slurp(p);
             // Guards the loop below: it skips 4096 bytes at both ends, so a file longer than
             // 12288 leaves more than 4096 bytes to scramble. A file under 4096 bytes would make
             // the unsigned subtraction wrap around.
             ASSERT_GT(bytes.size(), 12288u);
             for (std::size_t i = 4096; i < bytes.size() - 4096; i += 7) bytes[i] = char(0xA5);
             writeBytes(p, bytes);
         }},
    };
    const fs::path file = dir / "prefs.db";
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        // Copies from the previous round must go, because the check below expects exactly one.
        for (auto& p : damagedCopies()) fs::remove(p);
        f.make(file);
        // Taken before open, which moves the file away; the copy must later match it byte for
        // byte.
        const std::string original = slurp(file);
        // A stale journal next to the damaged file must go with it, not be replayed.
        writeBytes(fs::path(file.string() + "-journal"), "stale journal");
        Log::clearRecent();

        PrefStore s;
        EXPECT_TRUE(s.open(file));
        EXPECT_FALSE(s.inMemory());
        EXPECT_TRUE(s.keys().empty());
        EXPECT_TRUE(s.setInt("Gcoin", 5));

        const auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(slurp(copies[0]), original);
        // The line says what the verdict was.
        EXPECT_TRUE(logged("is damaged (")) << f.what;
        EXPECT_TRUE(logged("moved it to " + copies[0].string()));

        PrefStore reopened;
        ASSERT_TRUE(reopened.open(file));
        EXPECT_EQ(reopened.getInt("Gcoin"), 5);
        // Switching to memory closes the file, so neither store still holds it when it is removed
        // for the next round.
        s.openInMemory();
        reopened.openInMemory();
        fs::remove(file);
    }

    // Two damaged files in the same second keep both copies.
    for (auto& p : damagedCopies()) fs::remove(p);
    writeBytes(file, "one");
    PrefStore a;
    a.open(file);
    a.openInMemory();
    // Removes the fresh store that open put in place of the damaged file, clearing the path for
    // the second one.
    fs::remove(file);
    writeBytes(file, "two");
    PrefStore b;
    b.open(file);
    EXPECT_EQ(damagedCopies().size(), 2u);
}

TEST_F(PrefStoreTest, AFileLockedByAnotherWriterIsLeftAloneNotSetAside) {
    const fs::path file = dir / "prefs.db";
    {
        PrefStore first;
        ASSERT_TRUE(first.open(file));
        ASSERT_TRUE(first.setInt("Gcoin", 7));
    }
    // Another process is in the middle of a write: it holds the file and its journal.
    SqliteDatabase other;
    ASSERT_TRUE(other.open(file.string()));
    // The exclusive transaction shuts out readers as well as writers, and the insert makes SQLite
    // create the rollback journal that the next lines look for.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE; INSERT INTO prefs(key, value) VALUES('theirs', 1)"));
    const fs::path journal = file.string() + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    const std::string journalBytes = slurp(journal);

    PrefStore s;
    // The lock is not released while open waits, so a short timeout keeps the test quick.
    s.setBusyTimeout(50);
    EXPECT_FALSE(s.open(file));
    EXPECT_TRUE(s.inMemory());
    EXPECT_TRUE(logged("is in use by another process")) << (Log::recent().empty() ? "" : Log::recent().back());
    EXPECT_TRUE(s.setInt("mine", 1)); // this run carries on in memory
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(slurp(journal), journalBytes);

    // Once the other writer is done, the file opens with everything both wrote.
    ASSERT_TRUE(other.exec("COMMIT"));
    other.close();
    PrefStore later;
    ASSERT_TRUE(later.open(file));
    EXPECT_EQ(later.getInt("Gcoin"), 7);
    EXPECT_EQ(later.getInt("theirs"), 1);
    // What was written during the fallback belonged to that session only and is not merged into
    // the file later.
    EXPECT_FALSE(later.hasKey("mine"));
}

TEST_F(PrefStoreTest, AFileOfSomeoneElsesIsRefusedUntouched) {
    // All of these are valid databases, so none counts as damaged: a foreign table, an extra table
    // beside a proper prefs table, a view named prefs, a table with the wrong columns, and a
    // trigger that would empty the table after each insert.
    const char* const layouts[] = {
        "CREATE TABLE accounts(name, password)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; CREATE TABLE other(x)",
        "CREATE TABLE data(key, value); CREATE VIEW prefs AS SELECT key, value FROM data",
        "CREATE TABLE prefs(a, b, c)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
    };
    const fs::path file = dir / "prefs.db";
    for (const char* sql : layouts) {
        SCOPED_TRACE(sql);
        fs::remove(file);
        {
            SqliteDatabase db;
            ASSERT_TRUE(db.open(file.string()));
            ASSERT_TRUE(db.exec(sql));
        }
        const std::string before = slurp(file);
        Log::clearRecent();
        PrefStore s;
        EXPECT_FALSE(s.open(file));
        EXPECT_TRUE(s.inMemory());
        EXPECT_TRUE(s.keys().empty());
        EXPECT_TRUE(s.setInt("Gcoin", 5));
        // Which of the two messages appears depends on the layout, so either one passes.
        EXPECT_TRUE(logged("that is not part of a preference store") || logged("of another layout"));
        EXPECT_EQ(slurp(file), before);
        EXPECT_TRUE(damagedCopies().empty());
    }
}

TEST_F(PrefStoreTest, ReadOnlyDirectoryFallsBackToMemoryKeepingTheStoredValues) {
    runUnprivileged(dir, [&]() -> std::string {
        const fs::path file = dir / "prefs.db";
        {
            PrefStore s;
            if (!s.open(file)) return "could not create the store";
            s.setInt("Gcoin", 42);
        }
        const fs::path damaged = dir / "damaged.db";
        // Both files must be made before the chmod, since nothing can be created in the directory
        // afterwards.
        std::ofstream(damaged) << "not a database";
        if (chmod(dir.c_str(), 0555) != 0) return "chmod failed";
        // Makes sure the restriction really binds this user; otherwise the checks below would
        // prove nothing.
        if (access(dir.c_str(), W_OK) == 0) return "dir still writable";
        const std::string before = slurp(file);
        PrefStore s;
        // False here means that writes won't be kept, not that the data was unreadable: the stored
        // 42 is still served from memory.
        if (s.open(file)) return "open should report the fallback";
        if (!s.inMemory()) return "not in memory";
        if (s.getInt("Gcoin") != 42) return "stored value lost";
        if (!s.setInt("Gcoin", 43) || s.getInt("Gcoin") != 43) return "memory write failed";
        if (slurp(file) != before) return "file changed";
        if (!logged("kept in memory")) return "no log line";
        // A damaged file that cannot be moved aside stays where it is, untouched.
        PrefStore d;
        if (d.open(damaged) || !d.inMemory()) return "damaged file in a read-only directory was used";
        if (slurp(damaged) != "not a database") return "damaged file changed";
        if (!logged("could not be moved aside")) return "no log line for the damaged file";
        return "";
    });
}

TEST_F(PrefStoreTest, WriteFailureAfterOpenMovesToMemory) {
    runUnprivileged(dir, [&]() -> std::string {
        PrefStore s;
        if (!s.open(dir / "prefs.db")) return "could not create the store";
        s.setInt("first", 1);
        // The journal can no longer be created: the next commit fails.
        chmod(dir.c_str(), 0555);
        // Still returns true, because the value is accepted in memory once the file has refused
        // it. The values already in the file are carried over too, as the read of "first" shows.
        if (!s.setFloat("volume", 0.5f)) return "write lost";
        if (!s.inMemory()) return "not in memory";
        if (s.getInt("first") != 1 || s.getFloat("volume") != 0.5f) return "values lost";
        if (!logged("cannot write \"volume\"")) return "no log line";
        return "";
    });
}

TEST_F(PrefStoreTest, ABatchTheFileRefusesLeavesTheFileAsItWasAndGoesOnInMemory) {
    runUnprivileged(dir, [&]() -> std::string {
        {
            PrefStore s;
            if (!s.open(dir / "prefs.db")) return "could not create the store";
            s.setInt("coins", 10);
            // The journal can no longer be created: the batch's commit cannot happen.
            chmod(dir.c_str(), 0555);
            // Unlike a single write, a refused batch returns false even though the session keeps
            // its values. In memory coins become 10 + 5 = 15, while the file stays at 10.
            const bool stored = s.writeTogether([&] {
                s.setInt("coins", s.getInt("coins") + 5);
                s.setInt("unlocked", 3);
            });
            if (stored) return "a refused batch reported as stored";
            if (!s.inMemory()) return "not in memory";
            if (s.getInt("coins") != 15 || s.getInt("unlocked") != 3) return "the session lost the batch";
            if (!logged("settings are kept in memory")) return "no log line";
        }
        // Write permission is given back so that the reopened store can use the file normally and
        // show what it holds.
        chmod(dir.c_str(), 0755);
        PrefStore again;
        if (!again.open(dir / "prefs.db")) return "could not reopen";
        if (again.getInt("coins") != 10 || again.hasKey("unlocked")) return "the file holds part of the batch";
        return "";
    });
}

TEST_F(PrefStoreTest, UnreachableLocationFallsBackToMemory) {
    // A regular file stands where a directory is needed. This fails for root too, so no
    // unprivileged child is required.
    std::ofstream(dir / "afile") << "x";
    PrefStore s;
    EXPECT_FALSE(s.open(dir / "afile" / "sub" / "prefs.db"));
    EXPECT_TRUE(s.inMemory());
    EXPECT_TRUE(s.setInt("k", 1));
    EXPECT_EQ(s.getInt("k"), 1);
    EXPECT_TRUE(logged("cannot create"));
    EXPECT_FALSE(s.open(fs::path()));
    EXPECT_TRUE(s.inMemory());
}

TEST(PrefStoreLocation, DefaultPathFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied before the loop, since setenv and unsetenv may invalidate the pointers
    // from getenv. Afterwards the pointers serve only to tell a variable that was unset from one
    // that was empty.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/strikeline/prefs.db"},
        {"relative/dir", "/home/u", "/home/u/.local/share/strikeline/prefs.db"}, // XDG ignores relative paths
        {nullptr, "/home/u", "/home/u/.local/share/strikeline/prefs.db"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null entry in the table means the variable is unset, not empty.
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(PrefStore::defaultPath().string(), c.expected);
    }
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// The store a runtime is given is the one its scenes read and write (Scene::prefs()).
TEST_F(PrefStoreTest, TheRuntimesStoreIsWhatItsScenesReach) {
    Runtime runtime;
    runtime.provide(std::make_unique<PrefStore>());
    // Declared after the runtime it refers to, so it is destroyed first.
    Scene scene{runtime};
    EXPECT_EQ(&scene.prefs(), &runtime.prefs());
    EXPECT_EQ(scene.prefs().getInt("Gcoin"), 0);
    EXPECT_EQ(scene.prefs().getFloat("first"), 0.0f);
    EXPECT_EQ(scene.prefs().getString("x"), "");
    EXPECT_FALSE(scene.prefs().hasKey("Gcoin"));
    scene.prefs().setInt("Gcoin", 10);
    scene.prefs().setFloat("Brakex", 5.0f);
    scene.prefs().setString("who", "me");
    EXPECT_EQ(scene.prefs().getInt("Gcoin"), 10);
    EXPECT_EQ(scene.prefs().getFloat("Brakex"), 5.0f);
    scene.prefs().deleteAll();
    EXPECT_FALSE(scene.prefs().hasKey("Gcoin"));
    EXPECT_FALSE(scene.prefs().hasKey("who"));

    const fs::path file = dir / "prefs.db";
    ASSERT_TRUE(scene.prefs().open(file));
    scene.prefs().setInt("levelsUnlocked", 3);
    scene.prefs().openInMemory(); // closes the file
    // Switching to memory on request starts without the file's values, unlike the fallback after a
    // failed write, which keeps them.
    EXPECT_FALSE(scene.prefs().hasKey("levelsUnlocked"));
    ASSERT_TRUE(scene.prefs().open(file));
    EXPECT_EQ(scene.prefs().getInt("levelsUnlocked"), 3);
    scene.prefs().openInMemory();
}
