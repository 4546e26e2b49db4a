#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sl {

// The player's key bindings as a text file a person can edit: a commented header, then one
// action per line,
//
//     Jump = J, Space      # Jump
//
// the action's name, "=", its primary and (after a comma) its secondary binding; an empty slot
// is unbound ("Crouch = , C"). Text after "#" and blank lines are ignored. This class knows the
// file's layout only; which names are actions and keys is the caller's business (InputActions),
// which gets every line's number to name in its messages.
//
// Writes go to a temporary file beside the target that is flushed to disk and then renamed over
// it (and the folder synced after), so a crash, a power cut or a full disk leaves the old file or
// the new one, never half of either. A symlinked file is written through to the file it points
// at; the link itself stays. Several games may share one file: a Lock held around reading and
// writing it keeps their changes from crossing. Main thread only; nothing here throws.
class BindingsFile {
public:
    struct Entry {
        std::string action;              // "Jump"
        std::string primary, secondary;  // key names as written ("J", "Space"); "" = unbound
        std::string label;               // written as the line's comment; not read back
        int line = 0;                    // 1-based line of the file it was read from (0 = not read)
    };
    enum class Status {
        Read,       // the file was read and every line has the layout above
        Missing,    // there is no file
        Damaged,    // a line is not "Action = key[, key]", or an action appears twice
        Unreadable, // the file exists but could not be read (permissions, a folder in its place)
    };

    // Holds the file's advisory lock ("<file>.lock" beside the file it resolves to, kept there)
    // for its lifetime; another process's Lock waits. A lock that cannot be had (no folder, a
    // read-only one) leaves held() false and the caller goes on without it.
    class Lock {
    public:
        explicit Lock(const BindingsFile& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool held() const { return mFd >= 0; }

    private:
        int mFd = -1;
    };

    explicit BindingsFile(std::filesystem::path path);
    const std::filesystem::path& path() const { return mPath; }

    // Reads the entries in file order. Anything but Read leaves `entries` empty and, for Damaged
    // and Unreadable, sets `problem` to a text naming the line ("line 4: ...") or the cause.
    Status read(std::vector<Entry>& entries, std::string& problem) const;

    // Writes the header and one line per entry, creating the folder when needed. False, with
    // `error` saying why, when the file could not be written; the old file is then untouched.
    bool write(const std::vector<Entry>& entries, std::string& error) const;

    // Renames the file to "<file>.damaged-<YYYYMMDD-HHMMSS>" (a further "-N" when that exists),
    // so nothing the player wrote is lost. Returns the new path, or an empty one (with `error`)
    // when the rename failed.
    std::filesystem::path setAside(std::string& error) const;

    // The file a write replaces: the path itself, or what a symlink there points at.
    std::filesystem::path writeTarget() const;

private:
    std::filesystem::path mPath;
};

} // namespace sl
