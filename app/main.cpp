// The strikeline command line: windowed play, or `run --headless` for scripted runs.
#include "app/HeadlessRunner.h"
#include "app/OutputPath.h"

#include "app/WindowApp.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// STRIKELINE_VERSION must be a macro that expands to a string literal, because the compiler joins
// it with the literals around it; the --version output relies on the same thing.
const char* kHelp =
    "strikeline " STRIKELINE_VERSION ": a touch-screen 3D action game\n"
    "\n"
    "usage: strikeline [--level NAME] [--level-file PATH] [--windowed] [--fullscreen]\n"
    "                  [--resolution WxH] [--no-sound] [--screenshot PATH --frames N]\n"
    "                  [--prefs FILE | --prefs :memory:] [--record FILE]\n"
    "       strikeline run --headless (--level NAME | --level-file PATH) (--frames N | --seconds S)\n"
    "                  [--dt SECONDS] [--script FILE] [--watch PATH]... [--every K]\n"
    "                  [--seed N] [--prefs FILE | --prefs :memory:] [--screen WxH]\n"
    "       strikeline --help | --version\n"
    "\n"
    "--record FILE (with --level or --level-file) records the play into a runner script, written\n"
    "when the game leaves the level or the window closes; `strikeline run --headless --level NAME\n"
    "--script FILE` plays it back the same way (the recording plays at a fixed 1/60 s step with the\n"
    "default settings, as the runner does, and the replay fails naming the frame where it strays).\n"
    "\n"
    "Levels and data come from $STRIKELINE_DATA, else the source tree's data/, else ./data.\n"
    "The key bindings are $XDG_CONFIG_HOME/strikeline/bindings.ini (~/.config/strikeline/); with\n"
    "--prefs :memory:, --record and in headless runs the default bindings are used instead.\n";

// The command line as read, before the options are checked against each other. An empty string
// means the option was not given, and so does frames == 0. Both can serve as marks because the
// parsing loop refuses empty values and frame counts below 1.
struct Window {
    std::string level, levelFile, screenshot, prefs, record;
    bool windowed = true, fullscreen = false, sound = true, windowGiven = false;
    int width = 1280, height = 720, frames = 0;
};

// Succeeds only when the whole of s is a decimal number within min and max, both included;
// otherwise out keeps its old value. "12x" fails because from_chars stops before the end, an empty
// string because there are no digits, and a number too large for int through r.ec.
bool parseInt(const std::string& s, int& out, int min, int max) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// Returns the exit code as well as printing, so that main can report a mistake and leave in one
// statement.
int usageError(const std::string& msg) {
    std::cerr << "strikeline: " << msg << "\n(see strikeline --help)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // "run" is recognised only as the first argument; anywhere later it is an unknown argument. It
    // is removed first, so the runner receives just what follows it.
    if (!args.empty() && args[0] == "run") {
        args.erase(args.begin());
        return app::HeadlessRunner::main(args, std::cout, std::cerr);
    }
    Window w;
    // Arguments take effect from left to right: a repeated option overwrites its earlier value,
    // and --help or --version ends the program as soon as it is reached, unless a mistake before
    // it has already done so.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. At the end of the line it returns false and leaves v alone.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--version") {
            std::cout << "strikeline " STRIKELINE_VERSION "\n";
            return 0;
        } else if (a == "--level") {
            if (!value(w.level) || w.level.empty()) return usageError("--level needs a level name");
        } else if (a == "--level-file") {
            if (!value(w.levelFile) || w.levelFile.empty()) return usageError("--level-file needs a path");
        } else if (a == "--windowed") {
            w.windowGiven = true;
            w.windowed = true;
            // Each of the two mode options sets both flags, so they stay opposite and the last one
            // given wins.
            w.fullscreen = false;
        } else if (a == "--fullscreen") {
            w.windowGiven = true;
            w.fullscreen = true;
            w.windowed = false;
        } else if (a == "--resolution") {
            w.windowGiven = true;
            const bool ok = value(v);
            const auto x = v.find('x');
            // The order of the tests matters: the text is cut only once an x has been found.
            // "1920x1080" has its x at 4, giving "1920" and "1080"; "800x600x2" is refused because
            // "600x2" is not wholly a number.
            if (!ok || x == std::string::npos || !parseInt(v.substr(0, x), w.width, 1, 16384) ||
                !parseInt(v.substr(x + 1), w.height, 1, 16384))
                return usageError("--resolution needs WIDTHxHEIGHT in pixels");
        } else if (a == "--no-sound") {
            w.sound = false;
        } else if (a == "--screenshot") {
            if (!value(w.screenshot) || w.screenshot.empty()) return usageError("--screenshot needs a file path");
        } else if (a == "--frames") {
            if (!value(v) || !parseInt(v, w.frames, 1, 100000000)) return usageError("--frames needs a whole number >= 1");
        } else if (a == "--prefs") {
            if (!value(w.prefs) || w.prefs.empty()) return usageError("--prefs needs a file or :memory:");
        } else if (a == "--record") {
            if (!value(w.record) || w.record.empty()) return usageError("--record needs a file path");
        } else {
            return usageError("unknown argument '" + a + "'");
        }
    }
    // Rules between options wait until the whole line has been read, so the order in which they
    // were typed makes no difference.
    if (!w.level.empty() && !w.levelFile.empty()) return usageError("give at most one of --level and --level-file");
    if (!w.screenshot.empty() && w.frames == 0) return usageError("--screenshot needs --frames N");
    if (!w.record.empty() && w.level.empty() && w.levelFile.empty())
        return usageError("--record needs the level to record: --level NAME or --level-file PATH");
    // The replay plays with the default settings, so the recording does too.
    if (!w.record.empty() && !w.prefs.empty()) return usageError("--record plays with the default settings; leave out --prefs");
    // Files written later in the run are checked now: a play is not thrown away at its end.
    for (const std::string* out : {&w.record, &w.screenshot}) {
        std::string error;
        // Options that were not given are skipped. Comparing the pointer with &w.record tells
        // which option the message should name.
        if (!out->empty() && !app::OutputPath::check(*out, error))
            return usageError((out == &w.record ? "--record: " : "--screenshot: ") + error);
    }
    WindowOptions o;
    o.level = w.level;
    o.levelFile = w.levelFile;
    o.windowed = w.windowed;
    o.fullscreen = w.fullscreen;
    o.sound = w.sound;
    o.width = w.width;
    o.height = w.height;
    o.screenshotPath = w.screenshot;
    o.frames = w.frames;
    o.prefsPath = w.prefs;
    // True after --windowed, --fullscreen or --resolution even when the values equal the defaults,
    // which the other fields alone could not show: --resolution 1280x720 sets it.
    o.commandLineWindow = w.windowGiven;
    o.recordPath = w.record;
    return runWindowed(o);
}
