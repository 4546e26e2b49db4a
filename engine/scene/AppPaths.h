#pragma once

#include <string>

namespace sl {

// Where the game finds its data and keeps the user's files, following the XDG base directory
// rules of a Linux desktop. Each XDG variable counts only when it holds an absolute path; an
// unset, empty or relative one falls back to the default under $HOME. A path is "" when neither
// the variable nor $HOME gives one (the caller then keeps the file in memory or skips it).
// Nothing here creates a folder: writers create what they need when they first write.
class AppPaths {
public:
    // The game's read-only data (levels, prefabs, fonts): $STRIKELINE_DATA, else the source
    // tree's data/ (compiled in, for developers), else <prefix>/share/strikeline/data beside an
    // installed binary, else ./data.
    static std::string dataRoot();

    // Progress and settings (the preference store): $XDG_DATA_HOME/strikeline, ~/.local/share/strikeline.
    static std::string userDataDir();
    // Configuration a user may edit: $XDG_CONFIG_HOME/strikeline, ~/.config/strikeline.
    static std::string configDir();
    // Logs and crash reports: $XDG_STATE_HOME/strikeline, ~/.local/state/strikeline.
    static std::string stateDir();
    // Rebuildable caches: $XDG_CACHE_HOME/strikeline, ~/.cache/strikeline.
    static std::string cacheDir();
    // Screenshots: $XDG_PICTURES_DIR/strikeline, else the XDG_PICTURES_DIR of the user's
    // user-dirs.dirs file (in the config home), else the user data folder.
    static std::string picturesDir();

    // The absolute folder named by an XDG variable, else $HOME/<fallback>, else "".
    static std::string xdgBase(const char* variable, const char* homeFallback);
};

} // namespace sl
