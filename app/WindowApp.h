#pragma once

#include <string>

// The windowed game: window, OpenGL context, sound, the frame loop and the desktop controls.
struct WindowOptions {
    std::string level, levelFile;   // at most one; neither: the main menu
    bool windowed = true, fullscreen = false, sound = true;
    int width = 1280, height = 720; // window size in pixels
    std::string screenshotPath;     // with frames > 0: save the last frame here and exit
    int frames = 0;                 // > 0: run this many frames then exit
    std::string prefsPath;          // "" = the default store, ":memory:" = not kept
    bool commandLineWindow = false; // --fullscreen, --windowed or --resolution given: they win over the stored window settings
    std::string recordPath;         // --record FILE: write the play of `level`/`levelFile` as a runner script
};

// Runs until the window closes, Application::quit(), or `frames` frames. Returns the process
// exit code (0 on success, 1 when the window or renderer cannot start or a screenshot fails).
//
// Each frame: SDL events -> sl::Input feeding, then the level's frame (the runtime's SceneManager tick, whose
// render step draws), the inspector, F12 screenshots, swap. Desktop controls: the mouse is the
// touch pointer -1; WASD and the arrows feed the axes; holding the right mouse button drags a
// touch over the look area; F1 shows the inspector; F12 saves a PNG named with the time into
// AppPaths::picturesDir(). Each run logs to a file of its own in AppPaths::stateDir()/logs (the
// last five kept) and writes a crash report into AppPaths::stateDir() on a fatal signal.
//
// With recordPath the level is played the way the headless runner plays it (a fixed 1/60 s step
// per frame paced to 60 frames a second, Random seeded with 0, the default settings in a store
// in memory, the window kept at its first size) and its input is recorded (PlayRecorder); the
// script is written when the game leaves the level or the window closes.
int runWindowed(const WindowOptions& options);
