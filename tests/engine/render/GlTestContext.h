#pragma once

#include <SDL.h>

#include <string>

// A hidden OpenGL 3.3 core window for rendering tests (SDL's offscreen driver when the test
// environment selects it). ok() is false when no context could be made. One per process, made
// on first use and never torn down: unloading the GL driver at exit would leave its own
// allocations looking like leaks to the leak checker.
class GlTestContext {
public:
    static GlTestContext& shared(int w, int h) {
        static GlTestContext* c = new GlTestContext(w, h);
        return *c;
    }

    GlTestContext(int w, int h) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            mError = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        mWindow = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow) {
            mError = SDL_GetError();
            return;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext) mError = SDL_GetError();
    }
    ~GlTestContext() {
        if (mContext) SDL_GL_DeleteContext(mContext);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_Quit();
    }
    bool ok() const { return mContext != nullptr; }
    const std::string& error() const { return mError; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    std::string mError;
};
