// A play recorded the way the window records it (SDL events through the window's input source,
// the captured mouse's look touch, the fixed step) replays in the headless runner to the same
// positions; a replay that goes another way is caught by the recorded track.
#include "app/GameFrame.h"
#include "app/HeadlessRunner.h"
#include "app/PlayRecorder.h"
#include "app/PlayStart.h"
#include "app/RunnerScript.h"
#include "app/WatchPath.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/SdlInputSource.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 240;
constexpr float kDt = 1.0f / 60.0f;

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event buttonEvent(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = 640;
    e.button.y = 300;
    return e;
}

glm::vec2 centreOf(const sl::SceneManager& scenes, const std::string& path) {
    sl::SceneObject* o = scenes.currentScene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    const glm::vec4 r = o ? o->getComponent<sl::RectTransform>()->screenRect() : glm::vec4(0);
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

std::string readNow(const sl::SceneManager& scenes, const std::string& path) {
    app::WatchPath p;
    std::string error;
    EXPECT_TRUE(app::WatchPath::parse(path, p, error)) << error;
    return p.read(scenes.currentScene(), scenes.currentName());
}

// Plays level1 on a 1024x576 screen as the window does while recording: keys and mouse buttons
// as SDL events through the window's input source, the captured mouse's look as touch 0
// pressed in the look area and moved by the motion, a finger on the joystick, one fixed step
// per frame. Returns the recorder; `endPosition` is where the player ended.
// With `progressTo`, the play so far is kept for it at frame 120, as the window does each second.
std::unique_ptr<app::PlayRecorder> recordPlay(std::string& endPosition, const std::string& progressTo = "") {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    app::PlayStart::reset(runtime, 0, ":memory:");
    sl::SdlInputSource input;
    input.setWindowSize(1024, 576);
    EXPECT_TRUE(runtime.scenes().loadScene("level1"));
    app::PlayRecorder::Settings settings;
    settings.width = 1024;
    settings.height = 576;
    auto rec = std::make_unique<app::PlayRecorder>(settings);
    rec->start();
    glm::vec2 look(800, 330), stick(0);
    for (int f = 1; f <= kFrames; ++f) {
        if (f == 1) { // play takes the mouse: the look touch goes down
            input.setMouseCaptured(true);
            runtime.actions().setMouseCaptured(true);
            rec->mouseCaptured(true);
            sl::Input::pointerDown(0, look);
        }
        if (f == 5) input.handle(keyEvent(SDL_SCANCODE_W, true));
        if (f >= 20 && f < 50) { // the mouse turns the view: a few motions between frames
            for (int i = 0; i < 3; ++i) {
                look += glm::vec2(4, -1);
                sl::Input::pointerMove(0, look);
            }
        }
        if (f == 60) input.handle(keyEvent(SDL_SCANCODE_W, false));
        if (f == 62) input.handle(keyEvent(SDL_SCANCODE_SPACE, true));
        if (f == 64) input.handle(keyEvent(SDL_SCANCODE_SPACE, false));
        if (f == 80) input.handle(buttonEvent(SDL_BUTTON_RIGHT, true));
        if (f == 90) input.handle(buttonEvent(SDL_BUTTON_LEFT, true));
        if (f == 100) input.handle(buttonEvent(SDL_BUTTON_LEFT, false));
        if (f == 110) input.handle(buttonEvent(SDL_BUTTON_RIGHT, false));
        if (f == 120) { // the mouse is given back (pause, a panel): the look touch lifts
            input.setMouseCaptured(false);
            runtime.actions().setMouseCaptured(false);
            rec->mouseCaptured(false);
            sl::Input::pointerUp(0, look);
        }
        // A finger on the on-screen stick, where the HUD lays it out on this screen.
        if (f == 130) {
            stick = centreOf(runtime.scenes(), "/HUD/PlayerUI/Joystick");
            sl::Input::pointerDown(1, stick);
        }
        if (f > 130 && f < 200) sl::Input::pointerMove(1, stick + glm::vec2(-30.0f, 60.0f * float(f - 130) / 70.0f));
        if (f == 200) sl::Input::pointerUp(1, stick);
        app::GameFrame::step(runtime, kDt);
        rec->endFrame(runtime.scenes());
        if (f == 120 && !progressTo.empty()) {
            std::string error;
            EXPECT_TRUE(rec->writeProgress(progressTo, error)) << error;
        }
    }
    rec->stop();
    endPosition = readNow(runtime.scenes(), "/Player.position");
    runtime.scenes().reset();
    sl::Input::reset();
    runtime.actions().setMouseCaptured(false);
    return rec;
}

struct Replay {
    int exit = -1;
    std::string out, err;
};

Replay replay(const fs::path& script) {
    Replay r;
    std::ostringstream out, err;
    r.exit = app::HeadlessRunner::main(
        {"--headless", "--level", "level1", "--script", script.string(), "--watch", "/Player.position", "--every", "100000"}, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

nlohmann::json lastWatch(const std::string& out) {
    nlohmann::json last;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("watch")) last = j;
    }
    return last;
}

class PlayRecorderTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("sl_play_recorder_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PlayRecorderTest, RecordedPlayReplaysHeadlessToTheSamePositions) {
    std::string ended;
    auto rec = recordPlay(ended);
    EXPECT_EQ(rec->frames(), kFrames);
    EXPECT_EQ(rec->trackCount(), std::size_t(kFrames / 30));
    const fs::path script = dir / "play.json";
    std::string error;
    EXPECT_FALSE(rec->write((dir / "no-such-folder" / "play.json").string(), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    ASSERT_TRUE(rec->write(script.string(), error)) << error;
    EXPECT_FALSE(fs::exists(dir / "play.json.part"));

    // The script is what the runner reads, with the length and the screen it was played on.
    std::ifstream in(script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    app::RunnerScript parsed;
    ASSERT_TRUE(app::RunnerScript::parse(text, parsed, error)) << error;
    EXPECT_EQ(parsed.frames, kFrames);
    EXPECT_EQ(parsed.width, 1024);
    EXPECT_EQ(parsed.height, 576);
    EXPECT_NE(text.find(R"("key":"W","down":true)"), std::string::npos);
    EXPECT_NE(text.find(R"("button":"right","down":true)"), std::string::npos);
    EXPECT_NE(text.find(R"("capture":true)"), std::string::npos);

    const Replay r = replay(script);
    ASSERT_EQ(r.exit, 0) << r.err << r.out;
    EXPECT_EQ(r.out.find("diverged"), std::string::npos) << r.out;
    const nlohmann::json last = lastWatch(r.out);
    EXPECT_EQ(last["frame"], kFrames);
    EXPECT_EQ(last["watch"]["/Player.position"].dump(), nlohmann::json::parse(ended).dump());
    // The play went somewhere: the recording is not of a player standing still.
    const auto p = nlohmann::json::parse(ended);
    EXPECT_GT(std::abs(p[2].get<double>() - (-8.0)) + std::abs(p[0].get<double>()), 1.0) << ended;
}

TEST_F(PlayRecorderTest, ThePlaySoFarIsKeptBesideTheTargetAndReplaysUpToThere) {
    // What a crash at frame 130 would leave: the temporary file beside the target holds the
    // first 120 frames as a whole script, and the target is not there yet.
    const fs::path target = dir / "crashed.json";
    std::string ended;
    auto rec = recordPlay(ended, target.string());
    const fs::path part = dir / "crashed.json.part";
    ASSERT_TRUE(fs::exists(part));
    EXPECT_FALSE(fs::exists(target));
    std::ifstream in(part);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    app::RunnerScript parsed;
    std::string error;
    ASSERT_TRUE(app::RunnerScript::parse(text, parsed, error)) << error;
    EXPECT_EQ(parsed.frames, 120);
    ASSERT_TRUE(parsed.track);
    EXPECT_EQ(parsed.track->positions.size(), 4u);
    const Replay r = replay(part);
    EXPECT_EQ(r.exit, 0) << r.err << r.out;
    EXPECT_EQ(lastWatch(r.out)["frame"], 120);
    // The end of the play renames the whole recording into place.
    ASSERT_TRUE(rec->write(target.string(), error)) << error;
    EXPECT_FALSE(fs::exists(part));
    EXPECT_TRUE(fs::exists(target));
}

#ifdef STRIKELINE_BINARY
// A recording or a screenshot that could not be written at the end is refused before the level
// starts, with nothing played.
TEST_F(PlayRecorderTest, OutputPathsThatCannotBeWrittenAreRefusedAtTheStart) {
    std::ofstream(dir / "file") << "x";
    fs::create_directories(dir / "folder");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"--record " + (dir / "missing" / "play.json").string(), "does not exist"},
        {"--record " + (dir / "folder").string(), "is a folder"},
        {"--record " + (dir / "file" / "play.json").string(), "is not a folder"},
        {"--screenshot " + (dir / "missing" / "shot.png").string() + " --frames 3", "--screenshot: cannot write"},
    };
    if (::geteuid() != 0) { // root writes into read-only folders
        fs::create_directories(dir / "readonly");
        fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"--record " + (dir / "readonly" / "play.json").string(), "Permission denied"});
    }
    for (const auto& [args, expect] : cases) {
        SCOPED_TRACE(args);
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = std::string(STRIKELINE_BINARY) + " --level level1 " + args + " >/dev/null 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(expect), std::string::npos) << text;
        EXPECT_EQ(text.find("recording the play"), std::string::npos) << text;
    }
    if (fs::exists(dir / "readonly")) fs::permissions(dir / "readonly", fs::perms::owner_all);

    // No probe file is left behind.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().string().find("probe"), std::string::npos) << e.path();
}

// A display that is named but not there is told as such, not as no display named.
TEST_F(PlayRecorderTest, ADisplayThatIsNamedButNotThereIsNamed) {
    const fs::path err = dir / "display.txt";
    const std::string cmd = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:7391 " + std::string(STRIKELINE_BINARY) +
                            " --level level1 >/dev/null 2>" + err.string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("no X server answers on DISPLAY=:7391"), std::string::npos) << text;
    fs::remove(err);
}
#endif

TEST_F(PlayRecorderTest, ReplayThatGoesAnotherWayFailsNamingTheFrame) {
    std::string ended;
    auto rec = recordPlay(ended);
    std::string text = rec->scriptText();
    // Without the W press the replay stands still where the recording walked.
    const auto w = text.find(R"("key":"W","down":true)");
    ASSERT_NE(w, std::string::npos);
    text.replace(w, std::string(R"("key":"W")").size(), R"("key":"K")");
    const fs::path script = dir / "strayed.json";
    std::ofstream(script) << text;
    const Replay r = replay(script);
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("play diverged at frame 30"), std::string::npos) << r.out;
}

TEST(RunnerScriptRecorded, BadRecordedFieldsAreNamed) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {R"({"frames":-1,"events":[]})", "\"frames\""},
        {R"({"frames":0,"events":[]})", "\"frames\""},
        {R"({"frames":59,"events":[],"track":{"path":"/Player.position","every":30,"positions":[[0,0,0],[0,0,0]]}})",
         "track: 2 positions every 30 frames do not fit a play of 59 frames (at most 1)"},
        {R"({"screen":[1280],"events":[]})", "\"screen\""},
        {R"({"screen":[0,720],"events":[]})", "\"screen\""},
        {R"({"events":[{"at":0,"button":"side","down":true}]})", "event 0: \"button\""},
        {R"({"events":[{"at":0,"button":"left"}]})", "event 0: \"down\""},
        {R"({"events":[{"at":0,"capture":1}]})", "event 0: \"capture\""},
        {R"({"events":[{"at":0,"pad":"Z","down":true}]})", "event 0: \"pad\""},
        {R"({"events":[{"at":0,"padAxis":"LeftX","value":2}]})", "event 0: \"value\""},
        {R"({"events":[{"at":0,"padAxis":"Wheel","value":0}]})", "event 0: \"padAxis\""},
    };
    for (const auto& c : cases) {
        app::RunnerScript s;
        std::string error;
        EXPECT_FALSE(app::RunnerScript::parse(c.script, s, error)) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.script << " -> " << error;
    }
    app::RunnerScript s;
    std::string error;
    ASSERT_TRUE(app::RunnerScript::parse(
        R"({"frames":5,"screen":[800,600],"events":[{"at":0,"pad":"A","down":true},{"at":0,"padAxis":"TriggerLeft","value":0.5},{"at":0,"capture":false}]})",
        s, error))
        << error;
    EXPECT_EQ(s.frames, 5);
    EXPECT_EQ(s.width, 800);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[1].kind, app::ScriptEvent::Kind::PadAxis);
}

TEST(RunnerScriptRecorded, ScriptWithoutALengthStillNeedsFramesOrSeconds) {
    const fs::path script = fs::temp_directory_path() / ("sl_nolength_" + std::to_string(::getpid()) + ".json");
    std::ofstream(script) << R"({"events":[]})";
    std::ostringstream out, err;
    EXPECT_EQ(app::HeadlessRunner::main({"--headless", "--level", "level1", "--script", script.string()}, out, err), 2);
    EXPECT_NE(err.str().find("--frames"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    fs::remove(script);
}

} // namespace
