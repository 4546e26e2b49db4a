#pragma once

#include <string>

namespace app {

// A file the game will write later in the run (a recording, a screenshot). Checked before the
// level starts, so that a play is never thrown away at its end for want of a place to put it.
class OutputPath {
public:
    // True when `path` can be written: its folder exists and takes a new file, and the path is
    // not a folder itself. The check creates and removes a probe file beside the target (the
    // target itself is left as it is). `error` says what is wrong, naming the path.
    static bool check(const std::string& path, std::string& error);
    // The temporary file beside `path` that a file is written to before it is renamed into place.
    static std::string temporaryFor(const std::string& path);
    // Writes `text` to temporaryFor(path) and renames it to `path`, so that `path` is either its
    // old self or the whole new text. `durable` also syncs the file and its folder to the disk
    // (a crash of the process alone loses nothing written without it; a power cut may).
    // False with `error` (and no temporary left).
    static bool writeAtomically(const std::string& path, const std::string& text, std::string& error,
                                bool durable = true);
};

} // namespace app
