#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/LoadError.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sl {

class Runtime;
class Scene;

// Owns the level being played: the runtime's scene manager (Runtime::scenes()). Loads by build
// index, by name (the build list, else data/levels/NAME.json) or by file. A load asked for during
// a frame (inside tick) takes effect after that frame; between frames it happens at once. Every
// load destroys everything of the old level, resets the clock and sets the time scale to 1. A
// level that fails to load leaves the old one playing, with one log line naming the file, object
// and field. Levels are built in the runtime it belongs to, which outlives them.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    // Frees the level still loaded.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // False when the level is unknown or (for an immediate load) did not load.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    bool loadSceneFile(const std::filesystem::path& file);
    // Never null; an unknown level gives an operation that is already done and failed.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    // One frame of the current level (Scene::tick), then the loads it asked for.
    void tick(float realDeltaSeconds);

    Scene* currentScene() const;
    const std::string& currentName() const;
    // The current level's build index, -1 when it is not in the build list.
    int currentIndex() const;
    // The last load's error (empty message after a success).
    const LoadError& lastError() const;
    bool loadPending() const;
    BuildList& buildList();

    // Frees the current level and forgets pending loads (shutdown, tests).
    void reset();

    // What the loads share (SceneManager.cpp).
    struct State;

private:
    std::unique_ptr<State> mState;
};

} // namespace sl
