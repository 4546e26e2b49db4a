// Runs the game binary in a window on SDL's offscreen driver: the sandbox for a few frames,
// saved as a PNG, checked to be a real picture with the touch HUD on it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game binary beside this test's build folder (build/<dir>/tests -> build/<dir>/app).
fs::path gameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path().parent_path() / "app" / "strikeline";
}

} // namespace

TEST(SandboxWindow, ScreenshotShowsLevelAndHud) {
    const fs::path bin = gameBinary();
    if (!fs::exists(bin)) {
        const char* require = std::getenv("STRIKELINE_REQUIRE_GL");
        if (require && std::string(require) == "1") FAIL() << "the game binary is not built: " << bin;
        GTEST_SKIP() << "the game binary is not built: " << bin;
    }
    const fs::path png = fs::temp_directory_path() / ("strikeline-sandbox-" + std::to_string(::getpid()) + ".png");
    fs::remove(png);
    // The GL driver unloads at exit and leaves allocations a leak checker cannot attribute, so
    // leak checking is off for this child (the game's own code is leak-checked by the unit tests).
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" + bin.string() +
                            "' --level sandbox --resolution 640x360 --prefs :memory: --screenshot '" + png.string() +
                            "' --frames 5 > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    std::set<int> colours;
    int hudGrey = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            // The movement joystick sits bottom left: light, unsaturated pixels over the ground.
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            if (x < w / 3 && y > h / 2 && lo > 170 && hi - lo < 25) ++hudGrey;
        }
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 200u) << "blank or uniform frame";
    EXPECT_GT(hudGrey, 200) << "no joystick drawn bottom left";
    fs::remove(png);
}

TEST(SandboxWindow, AnUnknownLevelOrNoDisplayIsAnErrorNotAnInvisibleGame) {
    const fs::path bin = gameBinary();
    if (!fs::exists(bin)) GTEST_SKIP() << "the game binary is not built: " << bin;
    auto run = [&](const std::string& env, const std::string& args, std::string& err) {
        const fs::path errFile = fs::temp_directory_path() / ("strikeline-err-" + std::to_string(::getpid()));
        const std::string cmd = "env " + env + " ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null '" + bin.string() + "' " +
                                args + " --prefs :memory: > /dev/null 2> '" + errFile.string() + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string err;
    EXPECT_EQ(run("SDL_VIDEODRIVER=offscreen", "--level NoSuchLevel --frames 2", err), 2);
    EXPECT_NE(err.find("strikeline: unknown level 'NoSuchLevel'"), std::string::npos) << err;
    // No display and no driver asked for: a message, not a game drawn into memory.
    EXPECT_EQ(run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 2", err), 1);
    EXPECT_NE(err.find("strikeline: no "), std::string::npos) << err;
}
