#pragma once

namespace sl {

// The running program: quitting, the frame rate the window loop aims for, and whether the game
// needs the mouse pointer.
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

    // Game code sets this while it shows a panel that needs the pointer during play (the game
    // over panel, the inventory); the window then frees the mouse it captures for looking.
    // Cleared by every level load.
    static bool cursorWanted() { return sCursorWanted; }
    static void setCursorWanted(bool wanted) { sCursorWanted = wanted; }

private:
    static inline bool sCursorWanted = false;
    static inline bool sQuit = false;
    static inline int sTargetFrameRate = -1;
};

} // namespace sl
