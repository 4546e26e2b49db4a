#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/SdlInputSource.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace sl;

namespace {

namespace fs = std::filesystem;

struct ActionsFixture : ::testing::Test {
    fs::path dir;
    PrefStore prefs; // where older builds kept the bindings
    InputActions actions; // the defaults, in memory
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("strikeline-bindings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Input::reset();
        Log::clearRecent();
    }
    void TearDown() override {
        Input::reset();
        fs::remove_all(dir);
    }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void frame() { Input::beginFrame(0.02f); }
    static int code(Key k) { return static_cast<int>(k); }
};

TEST_F(ActionsFixture, DefaultsFollowTheGamesKeysAndReadAsActions) {
    Input::setKey(Key::J, true);
    frame();
    EXPECT_TRUE(actions.down("Jump"));
    EXPECT_TRUE(actions.held("Jump"));
    frame();
    EXPECT_FALSE(actions.down("Jump"));
    Input::setKey(Key::J, false);
    Input::setKey(Key::Space, true); // the second binding
    frame();
    EXPECT_TRUE(actions.up("Jump") || actions.held("Jump"));
    EXPECT_TRUE(actions.held("Jump"));
    Input::setKey(Key::Space, false);
    Input::setKey(Key::W, true);
    Input::setKey(Key::D, true);
    frame();
    EXPECT_EQ(actions.keyboardMove(), glm::vec2(1, 1));
    // The movement axes are clamped to the unit circle.
    EXPECT_NEAR(Input::getAxisRaw("Move X"), 0.7071f, 1e-3f);
    EXPECT_NEAR(Input::getAxisRaw("Move Y"), 0.7071f, 1e-3f);
    EXPECT_FALSE(actions.held("NoSuchAction"));
    ASSERT_FALSE(Log::recent().empty());
    EXPECT_NE(Log::recent().back().find("NoSuchAction"), std::string::npos);
}

TEST_F(ActionsFixture, RebindingRefusesKeysHeldByAnotherActionAndIsStoredInTheFile) {
    const fs::path path = dir / "bindings.ini";
    actions.open(path, prefs);
    std::string error;
    EXPECT_FALSE(actions.rebind("Crouch", 0, code(Key::J), error));
    EXPECT_EQ(error, "J is already bound to Jump, swim up, hand brake");
    EXPECT_FALSE(actions.rebind("Jump", 1, code(Key::J), error)); // the action's own other slot
    EXPECT_FALSE(actions.rebind("Crouch", 0, 12345, error));
    EXPECT_FALSE(actions.rebind("Nope", 0, code(Key::Q), error));
    ASSERT_TRUE(actions.rebind("Jump", 0, code(Key::Q), error)) << error;
    EXPECT_NE(contents(path).find("\nJump = Q, Space "), std::string::npos) << contents(path);
    // The old key now does nothing; the new one jumps.
    Input::setKey(Key::J, true);
    frame();
    EXPECT_FALSE(actions.down("Jump"));
    Input::setKey(Key::Q, true);
    frame();
    EXPECT_TRUE(actions.down("Jump"));
    // J is free again, so another action may take it; the next start reads both back.
    ASSERT_TRUE(actions.rebind("Crouch", 1, code(Key::J), error)) << error;
    ASSERT_TRUE(actions.rebind("Jump", 1, 0, error)) << error;
    actions.openInMemory();
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::J));
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::Q));
    EXPECT_EQ(actions.find("Jump")->secondary, 0);
    EXPECT_EQ(actions.find("Crouch")->secondary, code(Key::J));
    actions.resetDefaults();
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::J));
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::J));
    EXPECT_EQ(actions.find("Crouch")->secondary, 0);
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
}

// What a player may write by hand: comments, spacing, another letter case, an empty first slot,
// and actions left out (they keep their default keys unless the file gave those away).
TEST_F(ActionsFixture, AHandWrittenFileIsReadAsThePlayerMeantIt) {
    const fs::path path = dir / "bindings.ini";
    write(path, "\xEF\xBB\xBF# my keys\n\n  Jump=space  # jump on the bar\r\nCrouch = , C\nCarLights = mouse2\n");
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::Space));
    EXPECT_EQ(actions.find("Jump")->secondary, 0);
    EXPECT_EQ(actions.find("Crouch")->primary, 0);
    EXPECT_EQ(actions.find("Crouch")->secondary, code(Key::C));
    EXPECT_EQ(actions.find("CarLights")->primary, InputActions::kMouseBase + 2);
    EXPECT_EQ(actions.find("Climb")->primary, 0); // C went to Crouch
    EXPECT_EQ(actions.find("Reload")->primary, code(Key::R));
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
    // Reading alone does not rewrite the player's file.
    EXPECT_NE(contents(path).find("# jump on the bar"), std::string::npos);
}

// A key may mean one thing on foot and another in a car: the car's actions read only while
// driving and the on-foot ones only on foot, so the two may share keys (G picks up and flips the
// car, R reloads and asks to restart); every other pair of actions keeps its keys apart.
TEST_F(ActionsFixture, OneKeyMeansOneThingOnFootAndAnotherWhileDriving) {
    const fs::path path = dir / "bindings.ini";
    actions.open(path, prefs);
    struct Case {
        const char* action;
        Key key;
        bool onFoot, driving; // whether a press of `key` reads as `action` there
    };
    const Case cases[] = {
        {"PickUp", Key::G, true, false},     {"CarFlip", Key::G, false, true},
        {"Reload", Key::R, true, false},     {"CarRestart", Key::R, false, true},
        {"CarSiren", Key::E, false, true},   {"Jump", Key::Space, true, true}, // the hand brake too
        {"MoveForward", Key::W, true, true}, {"Car", Key::F, true, true},
    };
    for (InputActions::Context where : {InputActions::Context::OnFoot, InputActions::Context::Driving}) {
        actions.setContext(where);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.action) + (where == InputActions::Context::Driving ? " driving" : " on foot"));
            Input::setKey(c.key, true);
            frame();
            EXPECT_EQ(actions.down(c.action), where == InputActions::Context::Driving ? c.driving : c.onFoot);
            Input::setKey(c.key, false);
            frame();
        }
    }
    actions.setContext(InputActions::Context::OnFoot);

    std::string error;
    // An action of both contexts cannot take a key either side holds.
    EXPECT_FALSE(actions.rebind("Jump", 0, code(Key::G), error));
    EXPECT_EQ(error, "G is already bound to Pick up");
    // Two of the car's actions cannot share one.
    EXPECT_FALSE(actions.rebind("CarLights", 0, code(Key::E), error));
    EXPECT_EQ(error, "E is already bound to Car police lights");
    // A car action may take an on-foot action's key and the other way round; the file keeps them.
    ASSERT_TRUE(actions.rebind("CarFlip", 0, code(Key::X), error)) << error;
    ASSERT_TRUE(actions.rebind("PickUp", 1, code(Key::L), error)) << error;
    actions.openInMemory();
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("CarFlip")->primary, code(Key::X));
    EXPECT_EQ(actions.find("SwitchWeapon")->primary, code(Key::X));
    EXPECT_EQ(actions.find("PickUp")->secondary, code(Key::L));
    EXPECT_EQ(actions.find("CarLights")->primary, code(Key::L));
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
}

// Anything the game cannot use is kept beside the file under another name, the defaults take
// its place on disk, and one log line names the file and the line at fault.
TEST_F(ActionsFixture, ADamagedOrUnreadableFileIsSetAsideForTheDefaults) {
    using namespace std::string_literals;
    struct Case {
        std::string text; // "": a folder where the file should be
        const char* says;
    } cases[] = {
        {"Jump = J\nCrouch = NotAKey\n", "line 2: \"NotAKey\" is no key name"},
        {"MoveForward = W\n# and the same key again\nCrouch = W\n", "line 3: W is already bound to MoveForward"},
        // On foot and driving may share a key, two actions of the car may not.
        {"PickUp = G\nCarFlip = G\nCarBoost = G\n", "line 3: G is already bound to CarFlip"},
        {"Jmup = Q\n", "line 1: \"Jmup\" is no action"},
        {"Jump = Q, Space, J\n", "line 1: an action takes at most two keys"},
        {"Jump = Q\nJump = K\n", "line 2: Jump is bound a second time"},
        {"jump\n", "line 1: \"jump\" is not"},
        {" = Q\n", "line 1: the action's name is missing"},
        // The controls screen keeps these two keys for itself; the file cannot have them either.
        {"Jump = Escape\n", "line 1: Escape cannot be bound"},
        {"Reload = R\nFire = Mouse0, backspace\n", "line 2: Backspace cannot be bound"},
        {"\x89PNG\r\n\x1a\n\0\0"s, "line 1:"},
        {"", "not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const fs::path path = dir / "bindings.ini";
        if (!c.text.empty()) write(path, c.text);
        else fs::create_directories(path / "inside");
        Log::clearRecent();
        actions.open(path, prefs);
        EXPECT_EQ(actions.find("Jump")->primary, code(Key::J));
        EXPECT_EQ(actions.find("Crouch")->primary, code(Key::LeftControl));
        ASSERT_EQ(Log::recent().size(), 1u);
        EXPECT_NE(Log::recent()[0].find(path.string()), std::string::npos) << Log::recent()[0];
        EXPECT_NE(Log::recent()[0].find(c.says), std::string::npos) << Log::recent()[0];
        // The player's file is kept whole beside the new one, which holds the defaults.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("bindings.ini.damaged-", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        if (!c.text.empty()) EXPECT_EQ(contents(aside[0]), c.text);
        else EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
        EXPECT_NE(Log::recent()[0].find(aside[0].string()), std::string::npos);
        EXPECT_NE(contents(path).find("\nJump = J, Space "), std::string::npos);
        fs::remove_all(aside[0]);
        fs::remove(path);
    }
}

// Two games share one file: a rebind starts from what the file holds at that moment and changes
// only its own binding, so the other game's change stays; Escape and Backspace are refused.
TEST_F(ActionsFixture, ARebindKeepsWhatAnotherGameStoredMeanwhile) {
    const fs::path path = dir / "bindings.ini";
    actions.open(path, prefs);
    // The other game, which read the same file at its start, binds Crouch to K and writes the file.
    std::string text = contents(path);
    const auto crouch = text.find("\nCrouch = LeftControl");
    ASSERT_NE(crouch, std::string::npos);
    text.replace(crouch, std::string("\nCrouch = LeftControl").size(), "\nCrouch = K");
    write(path, text);
    std::string error;
    ASSERT_TRUE(actions.rebind("Jump", 0, code(Key::Q), error)) << error;
    EXPECT_NE(contents(path).find("\nJump = Q, Space"), std::string::npos) << contents(path);
    EXPECT_NE(contents(path).find("\nCrouch = K"), std::string::npos) << contents(path);
    EXPECT_EQ(actions.find("Crouch")->primary, code(Key::K)); // and this game takes it over
    // A key the other game took meanwhile is refused here too.
    EXPECT_FALSE(actions.rebind("Climb", 0, code(Key::K), error));
    EXPECT_NE(error.find("already bound to Crouch"), std::string::npos) << error;
    for (Key k : {Key::Escape, Key::Backspace}) {
        EXPECT_FALSE(actions.rebind("Fire", 1, code(k), error));
        EXPECT_NE(error.find("cannot be bound"), std::string::npos) << error;
    }
}

// Two processes rebinding their own actions into one file as fast as they can, each checking
// after every rebind that the file still holds every key it set: none is ever put back. The
// suite runs a few cycles; STRIKELINE_REBIND_CYCLES=N runs more (the reliability figures use 500).
TEST_F(ActionsFixture, TwoGamesRebindingIntoOneFileRevertNothing) {
    const char* env = std::getenv("STRIKELINE_REBIND_CYCLES");
    const int cycles = env ? std::max(1, std::atoi(env)) : 40;
    const fs::path path = dir / "bindings.ini";
    actions.open(path, prefs); // the defaults, written once
    struct Game {
        std::vector<std::string> actions;
        std::vector<Key> keys; // each action cycles through two of these, its own
    };
    const Game games[2] = {{{"Jump", "Crouch", "Climb"}, {Key::F3, Key::F4, Key::F5, Key::F6, Key::F7, Key::F8}},
                           {{"Reload", "Scope", "View"}, {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5, Key::Alpha6}}};
    pid_t pids[2];
    for (int g = 0; g < 2; ++g) {
        pids[g] = ::fork();
        ASSERT_GE(pids[g], 0);
        if (pids[g] != 0) continue;
        actions.open(path, prefs);
        std::map<std::string, std::string> mine; // action -> the key this game last gave it
        int reverted = 0;
        for (int i = 0; i < cycles; ++i) {
            const std::size_t a = std::size_t(i) % games[g].actions.size();
            const Key k = games[g].keys[a * 2 + std::size_t(i / 3) % 2];
            std::string error;
            if (!actions.rebind(games[g].actions[a], 1, code(k), error)) ::_exit(10);
            mine[games[g].actions[a]] = keyName(k);
            const std::string text = contents(path);
            for (const auto& [action, key] : mine)
                if (text.find("\n" + action + " = ") == std::string::npos ||
                    text.find(", " + key, text.find("\n" + action + " = ")) > text.find('\n', text.find("\n" + action + " = ") + 1))
                    ++reverted;
        }
        ::_exit(reverted == 0 ? 0 : 20 + std::min(reverted, 200));
    }
    for (int g = 0; g < 2; ++g) {
        int status = 0;
        ASSERT_EQ(::waitpid(pids[g], &status, 0), pids[g]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "game " << g << (WEXITSTATUS(status) == 10 ? ": a rebind was refused" : ": keys were put back");
    }
    // Both games' last keys are in the file.
    actions.open(path, prefs);
    for (int g = 0; g < 2; ++g)
        for (std::size_t a = 0; a < games[g].actions.size(); ++a) {
            const int last = cycles - 1 - int((std::size_t(cycles - 1) + games[g].actions.size() - a) % games[g].actions.size());
            if (last < 0) continue;
            EXPECT_EQ(actions.find(games[g].actions[a])->secondary, code(games[g].keys[a * 2 + std::size_t(last / 3) % 2]))
                << games[g].actions[a];
        }
    std::printf("two games, %d rebinds each into one file: no key put back\n", cycles);
}

// A bindings file that is a symlink (dotfiles kept elsewhere) stays one: the write goes through
// to the file it points at.
TEST_F(ActionsFixture, ASymlinkedFileIsWrittenThroughToItsTarget) {
    fs::create_directories(dir / "dotfiles");
    const fs::path real = dir / "dotfiles" / "bindings.ini";
    const fs::path link = dir / "bindings.ini";
    write(real, "Jump = J, Space\n");
    fs::create_symlink(real, link);
    actions.open(link, prefs);
    std::string error;
    ASSERT_TRUE(actions.rebind("Jump", 0, code(Key::U), error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_NE(contents(real).find("\nJump = U, Space"), std::string::npos) << contents(real);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Bindings from the preference store's old "Bind..." keys move into the file once; after that
// the keys are gone, so deleting the file brings the defaults back, not the old keys.
TEST_F(ActionsFixture, OldStoredBindingsAreCarriedIntoANewFileOnce) {
    const fs::path path = dir / "config" / "bindings.ini";
    prefs.setString("BindJump", "Q");
    prefs.setString("BindJump2", "");
    prefs.setString("BindCrouch2", "J");
    prefs.setFloat("TpsSense", 0.5f);
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::Q));
    EXPECT_EQ(actions.find("Jump")->secondary, 0);
    EXPECT_EQ(actions.find("Crouch")->secondary, code(Key::J));
    EXPECT_EQ(actions.find("Reload")->primary, code(Key::R));
    EXPECT_NE(contents(path).find("\nJump = Q "), std::string::npos) << contents(path);
    EXPECT_FALSE(prefs.hasKey("BindJump"));
    EXPECT_FALSE(prefs.hasKey("BindCrouch2"));
    EXPECT_EQ(prefs.getFloat("TpsSense"), 0.5f); // other settings stay where they are
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("moved the key bindings"), std::string::npos);
    fs::remove(path);
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::J));

    // Old keys that were already damaged give the defaults, as they always did.
    fs::remove(path);
    prefs.setString("BindCrouch", "W");
    prefs.setString("BindMoveForward", "W");
    Log::clearRecent();
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Crouch")->primary, code(Key::LeftControl));
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("W is bound to two actions"), std::string::npos) << Log::recent()[0];
    EXPECT_FALSE(prefs.hasKey("BindCrouch"));

    // Keys stored before an action was added keep theirs; the new action gives way.
    fs::remove(path);
    prefs.setString("BindJump", "G");
    Log::clearRecent();
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::G));
    EXPECT_EQ(actions.find("PickUp")->primary, 0);
    EXPECT_NE(Log::recent()[0].find("moved the key bindings"), std::string::npos) << Log::recent()[0];
}

// Where the file cannot be written, nothing is lost: the old keys stay for the next start and
// the session plays with them; a rebind still takes effect, with a log line.
TEST_F(ActionsFixture, AnUnwritableFolderKeepsTheOldKeysAndPlaysOn) {
    write(dir / "file", "not a folder");
    const fs::path path = dir / "file" / "bindings.ini";
    prefs.setString("BindJump", "Q");
    actions.open(path, prefs);
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::Q));
    EXPECT_EQ(prefs.getString("BindJump"), "Q");
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("could not be saved"), std::string::npos) << Log::recent()[0];
    std::string error;
    EXPECT_TRUE(actions.rebind("Jump", 0, code(Key::K), error));
    EXPECT_EQ(actions.find("Jump")->primary, code(Key::K));
    EXPECT_EQ(Log::recent().size(), 2u);
}

TEST_F(ActionsFixture, TheFileLivesInTheConfigFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(InputActions::defaultPath(), fs::path("/x/config/strikeline/bindings.ini"));
    if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ActionsFixture, MouseBindingsCountOnlyWhileTheMouseIsCaptured) {
    Input::setMouseButton(0, true);
    frame();
    EXPECT_FALSE(actions.held("Fire")); // a click in a menu never fires
    actions.setMouseCaptured(true);
    EXPECT_TRUE(actions.held("Fire"));
}

TEST_F(ActionsFixture, CapturedLeftButtonFiresWithoutPressingTheScreen) {
    Input::pointerMove(-1, {900, 400}); // where the cursor was when the window took the mouse
    actions.setMouseCaptured(true);
    Input::setMouseButton(0, true);
    frame();
    EXPECT_TRUE(actions.down("Fire"));
    EXPECT_TRUE(Input::pointerEvents().empty()); // nothing on the HUD under the hidden cursor
    Input::setMouseButton(0, false);
    frame();
    EXPECT_TRUE(actions.up("Fire"));
    EXPECT_TRUE(Input::pointerEvents().empty());
    // Given back, the button is the mouse pointer's press again.
    actions.setMouseCaptured(false);
    Input::setMouseButton(0, true);
    frame();
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].id, -1);
}

TEST_F(ActionsFixture, PadSticksHaveADeadZoneTriggersReadAsButtonsAndTheLastPadReleases) {
    Input::setPadCount(1);
    Input::setPadAxis(PadAxis::LeftX, 0.1f);
    Input::setPadAxis(PadAxis::LeftY, 1.0f);
    Input::setPadAxis(PadAxis::TriggerRight, 0.8f);
    Input::setPadButton(PadButton::A, true);
    frame();
    EXPECT_EQ(Input::getPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Move Y"), 1.0f);
    EXPECT_TRUE(actions.down("Fire"));
    EXPECT_TRUE(actions.down("Jump"));
    Input::setPadCount(0);
    frame();
    EXPECT_FALSE(actions.held("Fire"));
    EXPECT_FALSE(actions.held("Jump"));
    EXPECT_EQ(Input::getAxisRaw("Move Y"), 0.0f);
}

// A virtual controller attached through SDL, as a plugged-in pad would be: the window's input
// source opens it on the device event and feeds its buttons and sticks.
TEST_F(ActionsFixture, AVirtualGamepadIsOpenedAndDrivesTheActions) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks in this SDL: " << SDL_GetError();
    {
        SdlInputSource src;
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) src.handle(e);
            frame();
        };
        pump();
        ASSERT_EQ(Input::padCount(), 1);
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(j, nullptr);
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed forward
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
        pump();
        EXPECT_TRUE(actions.down("Jump"));
        EXPECT_FLOAT_EQ(Input::getAxisRaw("Move Y"), 1.0f);
        EXPECT_TRUE(Input::getKeyDown(Key::Escape)); // Start is the back key
        SDL_JoystickDetachVirtual(device);
        pump();
        EXPECT_EQ(Input::padCount(), 0);
        EXPECT_FALSE(actions.held("Jump"));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
