/*
 * Plays small levels through HeadlessRunner::main inside the test process, with an argument list
 * and two string streams, and checks the exit status, the JSON lines on stdout and the messages on
 * stderr. The fixture writes level and script files into a temporary folder, probeArgs puts the
 * level in front of a test's own arguments, run collects the output and value cuts one watched
 * value out of a line. In the probe level a RunProbe copies the input it sees into described
 * fields, so a script event goes in at one end and a watch line shows its effect at the other.
 * Status 0 stands for a good run, 1 for a run that played but had failures, and 2 for input
 * refused before any output. Where STRIKELINE_BINARY is defined, the built program is also started
 * through a shell.
 */
#include "app/HeadlessRunner.h"

#include "engine/scene/Application.h"
#include "engine/prefs/PrefStore.h"

#include "engine/assets/DataPaths.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Records what the runner fed it, frame by frame, in fields the runner can watch.
class RunProbe : public sl::Behaviour {
    SL_COMPONENT(RunProbe)
public:
    int jumps = 0;          // frames on which J went down
    bool held = false;      // J held
    float horizontal = 0;   // raw "Horizontal"
    int touches = 0;
    glm::vec2 touch{0.0f};  // first touch position
    bool mouse = false;     // mouse button 0 held
    int clicks = 0;
    int calls = 0;
    float roll = 0;         // a seeded random number drawn on the first frame
    bool explode = false;   // the next update throws
    // The names given here are the ones that watch paths and script events use, so renaming one
    // breaks the JSON and the expected texts in the tests below. Fields can be watched and set;
    // ops are reached by "call" events and by the button's onClick.
    void describe(sl::Describer& d) override {
        d.field("explode", explode);
        d.field("jumps", jumps);
        d.field("held", held);
        // The range is enforced on script sets: a value of 5 is refused with "out of range
        // (-1..1)" and counts as a failed event.
        d.field("horizontal", horizontal, {-1, 1});
        d.field("touches", touches);
        d.field("touch", touch);
        d.field("mouse", mouse);
        d.field("clicks", clicks);
        d.field("calls", calls);
        d.field("roll", roll);
        // Target of JumpButton's onClick in kLevel, so clicks rises when a pointer press and
        // release really reach the button through the UI.
        d.op("clicked", [this] { ++clicks; });
        // Adds instead of assigning, so a call that was fed twice would show: one add of 4 must
        // read 4, not 8.
        d.op("add", [this](int n) { calls += n; });
        // The quotes and the newline are there on purpose: the runner has to escape both to keep
        // the log entry one valid JSON line.
        d.op("shout", [this] { sl::Log::write("probe: \"shout\"\n"); });
        d.op("quit", [this] { scene().runtime().application().quit(); });
        // Reads the stored number, adds one and stores it again, so calls tells how many runs have
        // shared one store. A store without the key counts from 0, which makes the first run read
        // 1.
        d.op("count", [this] {
            calls = scene().prefs().getInt("runs") + 1;
            scene().prefs().setInt("runs", calls);
        });
    }
    // Drawn once, before the first update, so the value depends on the seed and not on the script
    // or the length of the run.
    void start() override { roll = sl::Random::value(); }
    void update() override {
        // Throws before any input is read, so the fields keep their values from the frame before.
        if (explode) throw std::runtime_error("probe exploded");
        // Counts the frame of the press, not the frames held: J down on frame 1 and still held on
        // frame 2 gives 1.
        if (sl::Input::getKeyDown(sl::Key::J)) ++jumps;
        held = sl::Input::getKey(sl::Key::J);
        horizontal = sl::Input::getAxisRaw("Horizontal");
        touches = sl::Input::touchCount();
        // Read only while there is a touch, since index 0 does not exist otherwise. After the
        // release the field keeps the last position.
        if (touches > 0) touch = sl::Input::getTouch(0).position;
        mouse = sl::Input::getMouseButton(0);
    }
};

// Object paths follow the nesting of names, here /Player and /HUD/JumpButton. The "name" at the
// top is what #level and the end line report.
const char* kLevel = R"({"format":1,"name":"probe","objects":[
  {"name":"Player","position":[0,1,0],"components":[{"type":"RunProbe"}]},
  {"name":"HUD","layer":"UI","components":[{"type":"Canvas"},{"type":"RectTransform"}],
   "children":[{"name":"JumpButton","layer":"UI","components":[
      {"type":"RectTransform","fields":{"anchorMin":[1,0],"anchorMax":[1,0],"anchoredPosition":[-100,100],"sizeDelta":[80,80]}},
      {"type":"Image"},
      {"type":"Button","fields":{"onClick":[{"target":"/Player:RunProbe","op":"clicked"}]}}]}]}]})";

// Has no Player, so watches on the probe read null once this level is loaded. It has no name of
// its own either; the tests expect the name it was loaded by.
const char* kOther = R"({"format":1,"objects":[{"name":"Elsewhere"}]})";

// Gives each test its own folder with probe.json already in it, and deletes the folder afterwards.
struct HeadlessRunnerTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // Must come before any run, because the level file names the component by its type and an
        // unknown type is refused.
        sl::ComponentRegistry::add<RunProbe>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps tests apart and the process id keeps test processes running side by
        // side apart.
        dir = std::filesystem::temp_directory_path() / ("sl_runner_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        // An earlier process with the same id may have ended without TearDown, so leftovers go
        // first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        write("probe.json", kLevel);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a runner opens the file. A file of the same name is replaced.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // out is the exact text for byte comparisons; lines is the same text split at the newlines,
    // without them.
    struct Result {
        int status;
        std::string out, err;
        std::vector<std::string> lines;
    };
    // Takes the arguments without a program name or the "run" word that the binary needs. Refused
    // input leaves lines empty, so a test that indexes lines relies on the run having printed
    // something.
    Result run(std::vector<std::string> args) {
        std::ostringstream out, err;
        Result r;
        r.status = app::HeadlessRunner::main(args, out, err);
        r.out = out.str();
        r.err = err.str();
        std::istringstream in(r.out);
        for (std::string l; std::getline(in, l);) r.lines.push_back(l);
        return r;
    }
    // Supplies the level but no length: the caller has to add --frames or --seconds, or a script
    // that sets "frames", or the runner refuses the arguments.
    std::vector<std::string> probeArgs(std::vector<std::string> extra) {
        std::vector<std::string> a = {"--headless", "--level-file", (dir / "probe.json").string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    // The watch value of `path` on output line `line`.
    static std::string value(const std::string& line, const std::string& path) {
        // Takes the first place where the quoted name stands, so a full watch path works and so
        // does the bare name of a field inside a watched component. The closing quote is part of
        // the key, which keeps "touch" from matching "touches". The result is raw JSON text:
        // strings keep their quotes.
        const std::string key = "\"" + path + "\":";
        auto p = line.find(key);
        // Not valid JSON, so it cannot be mistaken for the null that a watch prints when its
        // object is missing.
        if (p == std::string::npos) return "<absent>";
        p += key.size();
        int depth = 0;
        std::size_t e = p;
        // Scans to the end of the value, counting open brackets. For
        // "touch":[100,200],"mouse":false the comma inside the array is at depth 1 and is passed
        // over; the one after the bracket is at depth 0 and ends the value, giving [100,200].
        for (; e < line.size(); ++e) {
            const char c = line[e];
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                // A closing bracket at depth 0 belongs to the object around the value, which
                // happens when the value is the last one in it.
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
        }
        return line.substr(p, e - p);
    }
};

TEST_F(HeadlessRunnerTest, OutputHasWatchLinesEveryKFramesTheLastFrameAndAnEndLine) {
    // Five frames with a line every 2 give frames 2 and 4, then frame 5 because it is the last,
    // then the end line: four lines. A step of 0.25 is exact in binary, so the times print without
    // rounding.
    Result r = run(probeArgs({"--frames", "5", "--every", "2", "--watch", "/Player.position", "--watch",
                              "/Player:RunProbe.touch.x", "--watch", "/Gone", "--watch", "#level", "--watch",
                              "#timescale", "--dt", "0.25"}));
    // A watch of something that no frame had is most likely a typo: the run says so and fails.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "strikeline: --watch /Gone: nothing at '/Gone' in any watched frame\n");
    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_EQ(r.lines[0],
              R"({"frame":2,"time":0.5,"watch":{"/Player.position":[0,1,0],"/Player:RunProbe.touch.x":0,"/Gone":null,"#level":"probe","#timescale":1}})");
    // rfind with position 0 can match only at the start of the string, so a result of 0 means
    // "starts with".
    EXPECT_EQ(r.lines[1].rfind(R"({"frame":4,"time":1,)", 0), 0u);
    EXPECT_EQ(r.lines[2].rfind(R"({"frame":5,"time":1.25,)", 0), 0u);
    EXPECT_EQ(r.lines[3], R"({"end":{"frames":5,"time":1.25,"level":"probe"}})");
    // --seconds rounds up to whole frames; no watch means no watch lines.
    Result s = run(probeArgs({"--seconds", "0.1", "--dt", "0.03"}));
    ASSERT_EQ(s.lines.size(), 1u);
    // 0.1 / 0.03 is 3.33, which becomes 4 frames, and 4 * 0.03 gives the time 0.12.
    EXPECT_EQ(s.lines[0], R"({"end":{"frames":4,"time":0.12,"level":"probe"}})");
}

TEST_F(HeadlessRunnerTest, EachScriptEventKindReachesTheLevel) {
    write("other.json", kOther);
    // Frames are 0.1 s; an event is fed before the first frame whose end time reaches it.
    const std::string script = write("s.json", R"({"events":[
        {"at":0.1,"key":"J","down":true},
        {"at":0.3,"key":"J","down":false},
        {"at":0.1,"axis":"Horizontal","value":0.5},
        {"at":0.4,"axis":"Horizontal","value":null},
        {"at":0.1,"pointer":"down","id":0,"pos":[100,200]},
        {"at":0.2,"pointer":"move","id":0,"pos":[150,220]},
        {"at":0.3,"pointer":"up","id":0,"pos":[150,220]},
        {"at":0.2,"pointer":"down","id":"mouse","on":"/HUD/JumpButton"},
        {"at":0.3,"pointer":"up","id":"mouse","on":"/HUD/JumpButton"},
        {"at":0.5,"click":"/HUD/JumpButton"},
        {"at":0.6,"call":"/Player:RunProbe.add","args":[4]},
        {"at":0.6,"call":"/Player:RunProbe.shout"},
        {"at":0.6,"set":"/Player.position","value":[0,12,0]},
        {"at":0.6,"set":"/Player:RunProbe.jumps","value":40},
        {"at":0.8,"load":"other"}]})");
    // "other" resolves through data/levels/, so point the data root at the test folder.
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy_file(dir / "other.json", dir / "levels" / "other.json");
    write("build.json", R"({"format":1,"scenes":[]})");
    // The data root is shared by the whole process, so it points here for this one run only.
    sl::DataPaths::setRoot(dir);
    Result r = run(probeArgs({"--frames", "9", "--dt", "0.1", "--script", script, "--watch", "/Player:RunProbe",
                              "--watch", "/Player.position.y", "--watch", "#level"}));
    // Cleared before the ASSERT below can leave the test; otherwise later tests would look for
    // their levels in a folder that is already deleted.
    sl::DataPaths::setRoot({});
    ASSERT_EQ(r.status, 0) << r.err;
    // Finds the watch line of one frame. Log lines start with the frame number too, hence the
    // second condition, and the comma after the number keeps frame 1 from matching 10. Without a
    // match the empty string makes value return "<absent>".
    auto watch = [&](int frame) {
        for (const auto& l : r.lines)
            if (l.rfind("{\"frame\":" + std::to_string(frame) + ",", 0) == 0 && l.find("\"watch\"") != std::string::npos)
                return l;
        return std::string();
    };
    // The whole component is watched, so its fields sit in a nested object and are found by their
    // bare names.
    auto field = [&](int frame, const std::string& name) { return value(watch(frame), name); };
    // Keys: down on frame 1, held through frame 2, up on frame 3.
    EXPECT_EQ(field(1, "jumps"), "1");
    EXPECT_EQ(field(2, "held"), "true");
    EXPECT_EQ(field(3, "held"), "false");
    // Axis override holds until released.
    EXPECT_EQ(field(3, "horizontal"), "0.5");
    // The null fed at 0.4 hands the axis back to the real input, which is at rest.
    EXPECT_EQ(field(4, "horizontal"), "0");
    // Touch down, move, up.
    EXPECT_EQ(field(1, "touch"), "[100,200]");
    EXPECT_EQ(field(2, "touch"), "[150,220]");
    EXPECT_EQ(field(4, "touches"), "0");
    // Mouse pressed on the button's centre and released there is a click; then a scripted click.
    EXPECT_EQ(field(2, "mouse"), "true");
    EXPECT_EQ(field(3, "clicks"), "1");
    // One "click" event covers two frames: the button is down on frame 5 and up on frame 6, where
    // the count goes from 1 to 2.
    EXPECT_EQ(field(5, "mouse"), "true");
    EXPECT_EQ(field(6, "mouse"), "false");
    EXPECT_EQ(field(6, "clicks"), "2");
    // Calls and sets between frames.
    EXPECT_EQ(field(6, "calls"), "4");
    // The set replaces the 1 that the J press had counted.
    EXPECT_EQ(field(6, "jumps"), "40");
    EXPECT_EQ(value(watch(6), "/Player.position.y"), "12");
    EXPECT_NE(r.out.find(R"({"frame":6,"time":0.6,"log":"probe: \"shout\"\n"})"), std::string::npos) << r.out;
    // Load: the new level from frame 8 on; the old objects read null.
    EXPECT_EQ(value(watch(7), "#level"), "\"probe\"");
    EXPECT_EQ(value(watch(8), "#level"), "\"other\"");
    // A missing object prints null instead of dropping its key. The run still ends with status 0,
    // because earlier frames did have the object.
    EXPECT_EQ(value(watch(8), "/Player:RunProbe"), "null");
    EXPECT_EQ(r.lines.back(), R"({"end":{"frames":9,"time":0.9,"level":"other"}})");
}

TEST_F(HeadlessRunnerTest, QuittingEndsTheRunAfterThatFrameWithItsWatchLine) {
    const std::string script = write("q.json", R"({"events":[{"at":0.2,"call":"/Player:RunProbe.quit"}]})");
    // With --every 50 frame 2 would get no line of its own; it is printed because quitting makes
    // it the last frame.
    Result r = run(probeArgs({"--frames", "100", "--dt", "0.1", "--every", "50", "--script", script, "--watch", "#time"}));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[0].rfind(R"({"frame":2,)", 0), 0u);
    // The end line counts the frames played, not the 100 asked for.
    EXPECT_EQ(r.lines[1], R"({"end":{"frames":2,"time":0.2,"level":"probe"}})");
    // The next run starts afresh.
    EXPECT_EQ(run(probeArgs({"--frames", "3"})).lines[0], R"({"end":{"frames":3,"time":0.05,"level":"probe"}})");
}

TEST_F(HeadlessRunnerTest, PrefsPersistInAFileAndNotInMemory) {
    // An event at 0 is fed before frame 1, so a run of one frame is enough to see its effect.
    const std::string script = write("p.json", R"({"events":[{"at":0,"call":"/Player:RunProbe.count"}]})");
    const std::string file = (dir / "prefs.db").string();
    // Each use is a complete run, so a number can carry over to the next only through the store.
    // The check for empty lines lets a failed run report "<absent>" instead of reading past the
    // vector.
    auto calls = [&](const std::string& prefs) {
        Result r = run(probeArgs({"--frames", "1", "--prefs", prefs, "--script", script, "--watch", "/Player:RunProbe.calls"}));
        EXPECT_EQ(r.status, 0) << r.err;
        return value(r.lines.empty() ? "" : r.lines[0], "/Player:RunProbe.calls");
    };
    EXPECT_EQ(calls(file), "1");
    EXPECT_EQ(calls(file), "2");
    // A store in memory ends with its run, so both runs count from zero, also after the file has
    // reached 2.
    EXPECT_EQ(calls(":memory:"), "1");
    EXPECT_EQ(calls(":memory:"), "1");
}

TEST_F(HeadlessRunnerTest, TheSameArgumentsGiveTheSameBytes) {
    const std::string script = write("s.json", R"({"events":[
        {"at":0.05,"key":"J","down":true},{"at":0.1,"pointer":"down","id":1,"pos":[640,360]},
        {"at":0.2,"click":"/HUD/JumpButton"},{"at":0.25,"call":"/Player:RunProbe.shout"}]})");
    // The default step is 1/60 s, so 30 frames last 0.5 s and the events, the last at 0.25, all
    // fall inside the run.
    const auto args = probeArgs({"--frames", "30", "--seed", "7", "--script", script, "--watch", "/Player:RunProbe",
                                 "--watch", "#time"});
    Result a = run(args);
    Result b = run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Thirty watch lines plus the log and end lines. Without this check two empty outputs would
    // pass as equal.
    EXPECT_GT(a.lines.size(), 30u);
    // The seed reaches the level.
    Result c = run(probeArgs({"--frames", "1", "--seed", "8", "--watch", "/Player:RunProbe.roll"}));
    Result d = run(probeArgs({"--frames", "1", "--seed", "7", "--watch", "/Player:RunProbe.roll"}));
    EXPECT_NE(c.lines[0], d.lines[0]);
    // One run has 1 frame and no script, the other 30 frames and a script. The roll agrees all the
    // same, since start draws it before any event can matter.
    EXPECT_EQ(value(d.lines[0], "/Player:RunProbe.roll"), value(a.lines[0], "roll"));
}

TEST_F(HeadlessRunnerTest, BadInputExitsWithStatusTwoAndPrintsNothingOnStdout) {
    const std::string bad = write("bad.json", R"({"events":[{"at":0,"key":"NoSuchKey","down":true}]})");
    // Each event is of one kind, so a key and an axis together are refused instead of one of them
    // being ignored.
    const std::string twoKinds = write("two.json", R"({"events":[{"at":0,"key":"J","down":true,"axis":"Horizontal"}]})");
    // "pos" is a proper key of pointer events but not of a click, so keys are checked against the
    // kind of event.
    const std::string extra = write("extra.json", R"({"events":[{"at":0,"click":"/HUD/JumpButton","pos":[1,2]}]})");
    const std::string negative = write("neg.json", R"({"events":[{"at":-1,"load":"sandbox"}]})");
    // The path names a real property that can be read but not written, which is a different error
    // from an unknown property.
    const std::string badSet = write("set.json", R"({"events":[{"at":0,"set":"/Player.forward","value":[0,0,1]}]})");
    const std::string unknownLoad = write("load.json", R"({"events":[{"at":0,"load":"NoSuchLevel"}]})");
    const std::string malformed = write("mal.json", R"({"events":[)");
    // The script sets the length itself, so the cases that use this file and the long track pass
    // no --frames.
    const std::string noFrames = write("zero.json", R"({"frames":0,"events":[]})");
    // 51 positions every 30 frames for a play of 30 frames.
    std::string positions;
    // The comma goes before each entry but the first. One position every 30 frames makes 51 of
    // them span 50 * 30 = 1500 frames.
    for (int i = 0; i < 51; ++i) positions += std::string(i ? "," : "") + "[0,0,0]";
    const std::string longTrack = write("long-track.json", R"({"frames":30,"events":[],"track":{"path":"/Player.position","every":30,"positions":[)" +
                                                               positions + "]}}");
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); // reading it would wait for a writer forever
    // Both objects are valid by themselves; the level is refused because it holds two of them.
    const std::string twoPlayers = write("two-players.json", R"({"format":1,"objects":[
        {"name":"Player","components":[{"type":"Myplayer"}]},{"name":"Other","components":[{"type":"Myplayer"}]}]})");
    const std::string brokenLevel = write("broken.json", R"({"format":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})");
    // expect is a part of the message on stderr, so the wording around it can change without
    // touching the table.
    struct Case {
        std::vector<std::string> args;
        const char* expect;
    };
    const std::string level = (dir / "probe.json").string();
    // Each case is meant to break one rule and be complete otherwise. With two faults in a case,
    // the runner might report the other one and the expected text would not be found.
    const std::vector<Case> cases = {
        {{"--level-file", level, "--frames", "1"}, "--headless"},
        {{"--headless", "--frames", "1"}, "--level"},
        {{"--headless", "--level", "sandbox", "--level-file", level, "--frames", "1"}, "exactly one of --level"},
        {{"--headless", "--level-file", level}, "--frames and --seconds"},
        {{"--headless", "--level-file", level, "--frames", "-3"}, "--frames"},
        {{"--headless", "--level-file", level, "--frames", "1", "--dt", "nan"}, "--dt"},
        {{"--headless", "--level-file", level, "--frames", "1", "--dt", "0"}, "--dt"},
        {{"--headless", "--level-file", level, "--frames", "1", "--every", "0"}, "--every"},
        {{"--headless", "--level-file", level, "--frames", "1", "--screen", "1280by720"}, "--screen"},
        {{"--headless", "--level-file", level, "--frames", "1", "--bogus"}, "unknown argument '--bogus'"},
        {{"--headless", "--level-file", level, "--frames"}, "--frames needs a value"},
        {{"--headless", "--level", "NoSuchLevel", "--frames", "1"}, "unknown level 'NoSuchLevel'"},
        {{"--headless", "--level-file", brokenLevel, "--frames", "1"}, "unknown component type 'Nope'"},
        {{"--headless", "--level-file", twoPlayers, "--frames", "1"}, "a second player in the level"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "Player.position"}, "must start with '/'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "/Player.speed"}, "unknown object property"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "/Player:"}, "empty component type"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "/Player//X"}, "malformed object path"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "/Player:Nope.x"}, "unknown component type 'Nope'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", (dir / "none.json").string()}, "no such file"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", dir.string()}, "it is a directory"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", fifo}, "it is a pipe"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", ""}, "--script needs a file"},
        {{"--headless", "--level-file", level, "--frames", "1", "--trace", "Nope"}, "unknown behaviour type 'Nope'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--watch", "/Player:Animator.layers"}, "needs a layer"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", bad}, "unknown key 'NoSuchKey'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", twoKinds}, "both"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", extra}, "unknown key 'pos'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", negative}, "\"at\""},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", badSet}, "cannot be set"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", unknownLoad}, "unknown level 'NoSuchLevel'"},
        {{"--headless", "--level-file", level, "--frames", "1", "--script", malformed}, "malformed JSON"},
        {{"--headless", "--level-file", level, "--script", noFrames}, "\"frames\" must be a whole number of frames 1.."},
        {{"--headless", "--level-file", level, "--script", longTrack}, "51 positions every 30 frames do not fit a play of 30 frames"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // The arguments become the trace text, which tells which row of the table failed.
        for (auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Result r = run(c.args);
        EXPECT_EQ(r.status, 2);
        // Not even an end line may appear, so a program reading stdout never takes a refused run
        // for a short one.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    }
}

#ifdef STRIKELINE_BINARY
// The installed command line behaves as the in-process runner: same bytes, same exit status.
TEST_F(HeadlessRunnerTest, TheBinaryPrintsWhatTheInProcessRunnerPrints) {
    // Runs a command, appends its stdout to out and returns its exit status. It gives -1 when the
    // command could not be started or did not exit normally, which differs from the 0 and 2 that
    // the test expects.
    auto shell = [](const std::string& cmd, std::string& out) {
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        // Reads until the pipe is at its end before pclose waits for the child; a child with more
        // output than the pipe holds could not finish otherwise.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    // The binary has no RunProbe, so use a level of engine components only.
    const std::string level = write("plain.json", R"({"format":1,"objects":[{"name":"Box","position":[1,2,3]}]})");
    // stderr is thrown away, so the comparison covers the bytes on stdout alone.
    const std::string cmd = std::string(STRIKELINE_BINARY) + " run --headless --level-file " + level +
                            " --frames 3 --watch /Box.position --watch /Box.active 2>/dev/null";
    std::string a, b;
    ASSERT_EQ(shell(cmd, a), 0);
    ASSERT_EQ(shell(cmd, b), 0);
    EXPECT_EQ(a, b);
    // The same arguments as the command line, without the "run" word.
    Result in = run({"--headless", "--level-file", level, "--frames", "3", "--watch", "/Box.position", "--watch", "/Box.active"});
    EXPECT_EQ(a, in.out);
    std::string bad;
    EXPECT_EQ(shell(std::string(STRIKELINE_BINARY) + " run --headless --frames 1 2>/dev/null", bad), 2);
    EXPECT_EQ(bad, "");
}

// A headless run plays with the default key bindings and a store in memory, whatever the home
// folder holds: it writes nothing there, not even a bindings file in the config folder.
TEST_F(HeadlessRunnerTest, TheBinaryLeavesTheHomeFolderAlone) {
    const std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home);
    const std::string level = write("plain.json", R"({"format":1,"objects":[{"name":"Box"}]})");
    // The XDG variables can name folders outside HOME. They are unset so that a file written to
    // one of those places would land in the folder checked below.
    const std::string cmd = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME='" + home.string() + "' " +
                            STRIKELINE_BINARY + " run --headless --level-file " + level + " --frames 3 >/dev/null 2>&1";
    // An ASSERT, because an empty folder proves nothing when the program did not run.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_empty(home));
}
#endif

} // namespace

namespace {

TEST_F(HeadlessRunnerTest, FailuresDuringTheRunEndWithStatusOneAndOneMessageEach) {
    // A set of the wrong type and a call on a missing object are logged where they happen; a
    // watched field that does not exist is named on stderr; the run still plays to its end.
    const std::string script = write("f.json", R"({"events":[
        {"at":0.1,"set":"/Player:RunProbe.jumps","value":"many"},
        {"at":0.1,"set":"/Player:RunProbe.horizontal","value":5},
        {"at":0.1,"call":"/Nobody:RunProbe.add","args":[1]}]})");
    // The field name is misspelt on purpose. The component type is known, so the arguments are
    // accepted and the mistake is reported after the run with status 1; an unknown type would be
    // refused at once with status 2.
    Result r = run(probeArgs({"--frames", "3", "--dt", "0.1", "--script", script, "--watch", "/Player:RunProbe.jmps"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(R"("log":"script: set /Player:RunProbe.jumps: )"), std::string::npos) << r.out;
    // The text contains a closing parenthesis followed by a quote, which would end a plain raw
    // string, so this one uses the delimiter x.
    EXPECT_NE(r.out.find(R"x("log":"script: set /Player:RunProbe.horizontal: 5 is out of range (-1..1)")x"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"("log":"script: call /Nobody:RunProbe.add: no object at '/Nobody'")"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "strikeline: --watch /Player:RunProbe.jmps: RunProbe has no field 'jmps'\n"
                     "strikeline: 3 script events failed (see the \"script:\" log lines)\n");
    EXPECT_EQ(r.lines.back(), R"({"end":{"frames":3,"time":0.3,"level":"probe"}})");
}

TEST_F(HeadlessRunnerTest, EventsCanWaitForAValueWithinATimeLimit) {
    // The call waits for the first jump; the check after it waits for the call's effect; the
    // last wait never comes true and fails the run when its time is up.
    const std::string script = write("u.json", R"({"events":[
        {"at":0.3,"key":"J","down":true},
        {"until":"/Player:RunProbe.jumps","equals":1,"call":"/Player:RunProbe.add","args":[5]},
        {"at":0.1,"until":"/Player:RunProbe.calls","equals":5,"timeout":2},
        {"at":0.2,"until":"/Player:RunProbe.jumps","equals":2,"timeout":0.3}]})");
    // A watch line comes out for each frame, so lines[2] is frame 3 as long as nothing is logged
    // before it. J goes down for frame 3 and jumps reads 1 at its end; the waiting call is then
    // fed before frame 4.
    Result r = run(probeArgs({"--frames", "8", "--dt", "0.1", "--script", script, "--watch", "/Player:RunProbe.calls"}));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(value(r.lines[2], "/Player:RunProbe.calls"), "0"); // frame 3: the jump frame
    EXPECT_EQ(value(r.lines[3], "/Player:RunProbe.calls"), "5"); // fed before frame 4
    // Events are numbered from 0. Event 2 is the wait for calls to read 5, which came true, so the
    // log must not mention it.
    EXPECT_EQ(r.out.find("event 2:"), std::string::npos) << r.out;
    // J is pressed once, so jumps stays at 1 and this wait has to run out.
    EXPECT_NE(r.out.find(R"(script: event 3: /Player:RunProbe.jumps did not read 2 within 0.3 s (it reads 1))"),
              std::string::npos) << r.out;
    EXPECT_NE(r.err.find("1 script event failed"), std::string::npos) << r.err;
    // A wait that is satisfied is no failure.
    const std::string ok = write("ok.json", R"({"events":[{"until":"#time","equals":0.2,"call":"/Player:RunProbe.add","args":[1]}]})");
    Result good = run(probeArgs({"--frames", "4", "--dt", "0.1", "--script", ok, "--watch", "/Player:RunProbe.calls"}));
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    // #time reads 0.2 after frame 2, so the call is fed before frame 3, which is lines[2].
    EXPECT_EQ(value(good.lines[2], "/Player:RunProbe.calls"), "1");
}

TEST_F(HeadlessRunnerTest, AThrowingBehaviourIsDisabledTracedAndCountedInTheEndLine) {
    // Fed before frame 2, so frame 1 updates normally and frame 2 throws.
    const std::string script = write("x.json", R"({"events":[{"at":0.2,"set":"/Player:RunProbe.explode","value":true}]})");
    Result r = run(probeArgs({"--frames", "5", "--dt", "0.1", "--script", script, "--trace", "RunProbe", "--watch",
                              "/Player:RunProbe.enabled"}));
    // A throwing behaviour does not fail the run: the status stays 0 and the rest of the level
    // plays on. A caller has to look at the end line to notice it.
    EXPECT_EQ(r.status, 0) << r.err;
    // Counts the lines that contain the text, so a line adds at most 1.
    auto count = [&](const std::string& part) {
        int n = 0;
        for (const auto& l : r.lines) n += l.find(part) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count(R"("log":"trace: start RunProbe on /Player")"), 1);
    EXPECT_EQ(count(R"("log":"trace: update RunProbe on /Player")"), 2); // frame 1, and frame 2 that threw
    EXPECT_EQ(count("update of RunProbe on /Player threw: probe exploded; the behaviour is disabled"), 1);
    // The last line is the end line; the one before it is the watch line of frame 5.
    EXPECT_EQ(value(r.lines[r.lines.size() - 2], "/Player:RunProbe.enabled"), "false");
    // The "disabled" key appears when a behaviour was switched off; the end lines expected by the
    // other tests do not have it.
    EXPECT_EQ(r.lines.back(), R"({"end":{"frames":5,"time":0.5,"level":"probe","disabled":1}})");
}

// Uses no fixture and no probe, so it makes and removes its script file itself.
TEST(HeadlessRunnerSandbox, HealPlaysOnTheUpperBodyLayerAndSoundsAreLogged) {
    // The real player and HUD: the heal button's state lives on the "Upper" layer, and the jump
    // plays its one-shot sound.
    const auto script = std::filesystem::temp_directory_path() / ("sl_runner_heal_" + std::to_string(::getpid()) + ".json");
    // The wait carries no action and works as a check: if the layer does not reach Heal within 0.5
    // s, the event fails and the status is no longer 0.
    std::ofstream(script) << R"({"events":[
        {"at":0.05,"set":"/HUD/PlayerUI/HealButton:HealButton.numberofkit","value":1},
        {"at":0.1,"call":"/HUD/PlayerUI/HealButton:HealButton.Heal"},
        {"until":"/Player:Animator.layers.Upper.state","equals":"Heal","timeout":0.5},
        {"at":0.5,"key":"J","down":true},{"at":0.6,"key":"J","down":false}]})";
    std::ostringstream out, err;
    // One second at 1/60 s is 60 frames, so --every 60 prints a single watch line, for the last
    // frame. The Heal state, asked for at 0.1, must therefore still be playing at the end of the
    // run.
    const int status = app::HeadlessRunner::main({"--headless", "--level", "sandbox", "--seconds", "1", "--every", "60",
                                                  "--script", script.string(), "--watch", "/Player:Animator.layers.Upper",
                                                  "--watch", "/Player:Animator.parameters.heal"},
                                                 out, err);
    std::filesystem::remove(script);
    EXPECT_EQ(status, 0) << err.str() << out.str();
    EXPECT_NE(out.str().find(R"("/Player:Animator.layers.Upper":{"state":"Heal",)"), std::string::npos) << out.str();
    // Log lines are printed on the frame they happen, whatever --every says, so the sound of the
    // jump at 0.5 shows up.
    EXPECT_NE(out.str().find(R"("log":"sound: jump from /Player")"), std::string::npos) << out.str();
}

} // namespace
