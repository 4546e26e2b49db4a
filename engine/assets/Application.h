#pragma once

namespace sl {

// The running program: quitting and the frame rate the window loop aims for.
class Application {
public:
    // Asks the program to stop after the current frame (the window loop and the headless runner
    // both honour it).
    static void quit() { sQuit = true; }
    static bool quitRequested() { return sQuit; }
    static void clearQuit() { sQuit = false; }

    // Frames per second the window loop paces itself to; -1 (default) means as fast as the
    // display allows. Values below -1 or 0 read as -1. The headless runner ignores it.
    static int targetFrameRate() { return sTargetFrameRate; }
    static void setTargetFrameRate(int fps) { sTargetFrameRate = fps > 0 ? fps : -1; }

private:
    static inline bool sQuit = false;
    static inline int sTargetFrameRate = -1;
};

} // namespace sl
