#pragma once

#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace sl {
class SceneManager;
}

namespace app {

// Records the input a level is played with, as it is fed to sl::Input, into a headless runner
// script (RunnerScript's format) that replays the play: `strikeline run --headless --level NAME
// --script FILE`. The script carries the frames played, the screen the HUD was laid out for and
// the player's track, so that a replay which goes another way fails naming the frame.
//
// The replay is only the same play when the recorded game stepped as the runner does: a fixed
// frame time of `dt` seconds, Random seeded with 0, the default settings (a store in memory),
// the screen size given here, and every input fed through sl::Input between two frames. The
// window sees to that while it records.
//
// Frames count from 1, as the runner's do. Input fed between frames F-1 and F (before frame F's
// Input::beginFrame) is written with "at" F x dt, which the runner applies before its frame F.
class PlayRecorder {
public:
    struct Settings {
        double dt = 1.0 / 60.0;                     // seconds per frame, the runner's default
        int width = 1280, height = 720;             // the screen in pixels, as Input::screenSize()
        std::string trackPath = "/Player.position"; // a watch path reading [x,y,z]
        int trackEvery = 30;                        // frames between track positions
        double tolerance = 0.1;                     // metres a replay may stray
    };

    explicit PlayRecorder(Settings settings);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Starts listening to sl::Input's feeding; the next frame is frame 1.
    void start();
    // Stops listening (the script keeps what was recorded).
    void stop();
    bool recording() const { return mListening; }

    // The window took (true) or gave back (false) the mouse for looking: mouse buttons act
    // through the actions bound to them (the runtime's actions().setMouseCaptured). Call it between
    // frames, where the window changes it.
    void mouseCaptured(bool captured);
    // After frame F's tick of `scenes`: takes the track position in its level when F is a
    // multiple of trackEvery (the track ends at the first frame where the path reads no [x,y,z])
    // and moves on to frame F + 1.
    void endFrame(const sl::SceneManager& scenes);

    long frames() const { return mFrame - 1; }
    std::size_t eventCount() const { return mEvents.size(); }
    std::size_t trackCount() const { return mTrack.size(); }

    // The script as JSON text, one event per line.
    std::string scriptText() const;
    // Writes scriptText() to `path` (through the temporary file beside it, OutputPath::temporaryFor,
    // so a half-written script is never left under the name). False with `error` when it cannot
    // be written.
    bool write(const std::string& path, std::string& error) const;
    // Keeps the play so far, as a whole script, in the temporary file beside `path`, which write()
    // then renames into place; after a crash that file holds the play up to the last call. The
    // window calls it once a second while it records.
    bool writeProgress(const std::string& path, std::string& error) const;

private:
    struct Event {
        long frame = 0;
        sl::InputFeed feed;
        bool capture = false; // a capture change rather than an input feed
    };
    void feed(const sl::InputFeed& f);

    Settings mSettings;
    bool mListening = false;
    long mFrame = 1;
    bool mTracking = true;
    std::vector<Event> mEvents;
    std::vector<std::string> mTrack; // each "[x,y,z]" as the watch path read it
};

} // namespace app
