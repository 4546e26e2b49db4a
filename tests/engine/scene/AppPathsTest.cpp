/*
 * Checks which folders AppPaths gives for data, config, state, cache and pictures under different
 * environments. Each test sets the variables it depends on through EnvVar guards and then calls
 * the path functions directly. The environment belongs to the whole process, so the guards'
 * lifetimes decide what each call sees, and they undo their changes in reverse order of creation.
 * The expected results depend on AppPaths looking at the environment again on each call.
 */
#include "engine/scene/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Sets (or, with nullptr, unsets) an environment variable for one test and puts it back after.
class EnvVar {
public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv changes the variable.
    EnvVar(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHad = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (mHad) setenv(mName.c_str(), mOld.c_str(), 1);
        else unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    // Tells a variable that was unset from one that was set to an empty string, so that each is
    // put back as it was.
    bool mHad = false;
};

TEST(AppPathsTest, XdgVariablesCountOnlyWhenAbsoluteElseHomeDefaults) {
    EnvVar home("HOME", "/home/ann");
    struct Case {
        const char* var;
        const char* value;
        std::string (*get)();
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME", "/x/data", sl::AppPaths::userDataDir, "/x/data/strikeline"},
        {"XDG_DATA_HOME", nullptr, sl::AppPaths::userDataDir, "/home/ann/.local/share/strikeline"},
        {"XDG_DATA_HOME", "relative/data", sl::AppPaths::userDataDir, "/home/ann/.local/share/strikeline"},
        {"XDG_CONFIG_HOME", "/x/config", sl::AppPaths::configDir, "/x/config/strikeline"},
        {"XDG_CONFIG_HOME", "", sl::AppPaths::configDir, "/home/ann/.config/strikeline"},
        {"XDG_STATE_HOME", "/x/state", sl::AppPaths::stateDir, "/x/state/strikeline"},
        {"XDG_STATE_HOME", nullptr, sl::AppPaths::stateDir, "/home/ann/.local/state/strikeline"},
        {"XDG_CACHE_HOME", "/x/cache", sl::AppPaths::cacheDir, "/x/cache/strikeline"},
        {"XDG_CACHE_HOME", nullptr, sl::AppPaths::cacheDir, "/home/ann/.cache/strikeline"},
    };
    for (const Case& c : cases) {
        // The guard lives for one pass of the loop, so a case never sees the variable set by the
        // case before it.
        EnvVar v(c.var, c.value);
        EXPECT_EQ(c.get(), c.expected) << c.var << "=" << (c.value ? c.value : "(unset)");
    }
}

TEST(AppPathsTest, NoHomeAndNoVariableGivesNoFolder) {
    EnvVar home("HOME", nullptr);
    EnvVar data("XDG_DATA_HOME", nullptr);
    // A relative value counts as unset, and with no HOME to build the default from the result is
    // an empty string.
    EnvVar state("XDG_STATE_HOME", "not/absolute");
    EXPECT_EQ(sl::AppPaths::userDataDir(), "");
    EXPECT_EQ(sl::AppPaths::stateDir(), "");
}

TEST(AppPathsTest, PicturesFromVariableThenUserDirsFileThenDataFolder) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path cfg = std::filesystem::temp_directory_path() / ("sl-apppaths-config-" + std::to_string(getpid()));
    std::filesystem::create_directories(cfg);
    EnvVar home("HOME", "/home/ann");
    EnvVar config("XDG_CONFIG_HOME", cfg.c_str());
    EnvVar data("XDG_DATA_HOME", nullptr);
    {
        // The inner block ends this guard before the next one unsets the same variable, so the
        // variable beats the fallbacks here only.
        EnvVar pics("XDG_PICTURES_DIR", "/media/pics");
        EXPECT_EQ(sl::AppPaths::picturesDir(), "/media/pics/strikeline");
    }
    EnvVar pics("XDG_PICTURES_DIR", nullptr);
    // Without the file the lookup falls through to the data folder, which comes from HOME because
    // XDG_DATA_HOME is unset.
    std::filesystem::remove(cfg / "user-dirs.dirs");
    EXPECT_EQ(sl::AppPaths::picturesDir(), "/home/ann/.local/share/strikeline");
    // The stream is a temporary, closed and flushed at the end of this statement, so picturesDir
    // reads the whole file. Its $HOME must expand to /home/ann, and the desktop entry must be
    // passed over.
    std::ofstream(cfg / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                          << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                          << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(sl::AppPaths::picturesDir(), "/home/ann/Bilder/strikeline");
    std::filesystem::remove_all(cfg);
}

} // namespace
