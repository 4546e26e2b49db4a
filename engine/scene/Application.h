#pragma once

namespace sl {

// The running program, as the runtime's game code asks it (Runtime::application()): quitting,
// the frame rate the window loop aims for, and whether the game needs the mouse pointer.
class Application {
public:
    // Asks the program to stop after the current frame (the window loop and the headless runner
    // both honour it).
    void quit() { mQuit = true; }
    bool quitRequested() const { return mQuit; }
    void clearQuit() { mQuit = false; }

    // Frames per second the window loop paces itself to; -1 (default) means as fast as the
    // display allows. Values below -1 or 0 read as -1. The headless runner ignores it.
    int targetFrameRate() const { return mTargetFrameRate; }
    void setTargetFrameRate(int fps) { mTargetFrameRate = fps > 0 ? fps : -1; }

    // Game code sets this while it shows a panel that needs the pointer during play (the game
    // over panel, the inventory); the window then frees the mouse it captures for looking.
    // Cleared by every level load.
    bool cursorWanted() const { return mCursorWanted; }
    void setCursorWanted(bool wanted) { mCursorWanted = wanted; }

private:
    bool mCursorWanted = false;
    bool mQuit = false;
    int mTargetFrameRate = -1;
};

} // namespace sl
