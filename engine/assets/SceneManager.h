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

// Owns the level being played. Loads by build index, by name (the build list, else
// data/levels/NAME.json) or by file. A load asked for during a frame (inside tick) takes effect
// after that frame; between frames it happens at once. Every load destroys everything of the old
// level, resets the clock and sets the time scale to 1. A level that fails to load leaves the old
// one playing, with one log line naming the file, object and field.
class SceneManager {
public:
    // The runtime that new levels are built in; it must outlive every level loaded in it (call
    // reset() before it goes). A load without one fails with a log line.
    static void setRuntime(Runtime* runtime);
    static Runtime* runtime();

    // False when the level is unknown or (for an immediate load) did not load.
    static bool loadScene(const std::string& name);
    static bool loadScene(int buildIndex);
    static bool loadSceneFile(const std::filesystem::path& file);
    // Never null; an unknown level gives an operation that is already done and failed.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    // One frame of the current level (Scene::tick), then the loads it asked for.
    static void tick(float realDeltaSeconds);

    static Scene* currentScene();
    static const std::string& currentName();
    // The current level's build index, -1 when it is not in the build list.
    static int currentIndex();
    // The last load's error (empty message after a success).
    static const LoadError& lastError();
    static bool loadPending();
    static BuildList& buildList();

    // Frees the current level and forgets pending loads (shutdown, tests).
    static void reset();
};

} // namespace sl
