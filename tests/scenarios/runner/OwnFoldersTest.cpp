// The suite never touches the user's own folders: every test runs with XDG folders of its own.
#include "engine/scene/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(TestFolders, EveryTestHasXdgFoldersOfItsOwnUnderATemporaryFolder) {
    const std::string temp = std::filesystem::temp_directory_path().string();
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR", "HOME"}) {
        const char* value = std::getenv(v);
        ASSERT_NE(value, nullptr) << v << " is not set: the test runs outside tests/with-own-xdg";
        EXPECT_EQ(std::string(value).rfind(temp + "/strikeline-test-", 0), 0u) << v << " = " << value;
    }
    // logs and settings land in those folders, not under the user's home
    EXPECT_EQ(sl::AppPaths::stateDir().rfind(temp, 0), 0u) << sl::AppPaths::stateDir();
    EXPECT_EQ(sl::AppPaths::userDataDir().rfind(temp, 0), 0u) << sl::AppPaths::userDataDir();
}
