/*
 * Turns a level name, build index or file path into a request and carries it out in one of three
 * ways: at once, after the running frame, or in steps over several ticks. A single state object
 * holds the current scene, at most one queued request and at most one asynchronous operation, and
 * a newer accepted load displaces an older waiting one. All routes end in the same activation
 * step, which builds the new scene completely before the old one is destroyed, so a level that
 * fails to load leaves the current one running. Progress depends on tick being called.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/LevelLoader.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace sl {

struct SceneManager::State {
    // An empty file means abs is the path to read. The index stays -1 for a level outside the
    // build list.
    struct Request {
        std::string name;
        std::string file;          // data-relative, or
        std::filesystem::path abs; // a file given outside the build list
        int index = -1;
    };

    explicit State(Runtime& r) : runtime(r) {}
    Runtime& runtime; // the runtime new levels are built in
    std::unique_ptr<Scene> scene;
    std::string name;
    int index = -1;
    LoadError lastError;
    BuildList build;
    bool buildLoaded = false;
    // True only while the scene's own tick runs; submit then queues instead of replacing the
    // scene.
    bool inFrame = false;
    bool hasPending = false;
    Request pending;
    // The asynchronous load in progress.
    std::shared_ptr<AsyncOperation> op;
    Request opRequest;
    // 0 reads the file, 1 prepares the document, 2 reports 0.9, 3 waits for permission to
    // activate.
    int opStage = 0;
    std::string opText;
    LevelLoader::Document opDoc;
};

namespace {

using Request = SceneManager::State::Request;

BuildList& builds(SceneManager::State& s) {
    if (!s.buildLoaded) {
        // Set before the attempt, so a list that fails to load is logged once and not retried on
        // each call; reset() clears it.
        s.buildLoaded = true;
        std::string error;
        if (!s.build.load(error)) Log::write("scene: " + error);
    }
    return s.build;
}

bool requestFor(SceneManager::State& s, const std::string& name, Request& r) {
    r = Request{};
    // Filled in before the lookup, so an operation that fails on an unknown name still carries
    // that name.
    r.name = name;
    r.index = builds(s).indexOf(name);
    if (!builds(s).fileFor(name, r.file)) {
        s.lastError = LoadError{"", "", "", "unknown level '" + name + "'"};
        Log::write("scene: unknown level '" + name + "'");
        return false;
    }
    return true;
}

bool requestFor(SceneManager::State& s, int index, Request& r) {
    r = Request{};
    const BuildList::Entry* e = builds(s).at(index);
    if (!e) {
        s.lastError = LoadError{"", "", "", "no level with build index " + std::to_string(index)};
        Log::write("scene: no level with build index " + std::to_string(index));
        return false;
    }
    r.name = e->name;
    r.file = e->file;
    r.index = index;
    return true;
}

void cancelAsync(SceneManager::State& s, const std::string& why) {
    if (!s.op) return;
    s.op->fail(why);
    s.op.reset();
}

// Builds the prepared level in a new scene and swaps it in. The new level's created hooks run
// after the old level is gone, so the old level's destroyed hooks cannot undo what they set up.
bool activate(SceneManager::State& s, const Request& r, const LevelLoader::Document& doc) {
    auto next = std::make_unique<Scene>(s.runtime);
    next->name = r.name;
    next->beginBatch();
    LoadError err;
    if (!LevelLoader::build(*next, doc, err)) {
        next.reset(); // the old level is current again
        s.lastError = err;
        Log::write("scene: cannot load '" + r.name + "': " + err.text());
        return false;
    }
    // The old level's destroyed hooks run here, while the name and index still describe the old
    // level.
    s.scene.reset();
    s.name = r.name;
    s.index = r.index;
    s.lastError = LoadError{};
    s.runtime.time().setTimeScale(1);
    s.runtime.time().reset();
    // The scene must be in place, and time reset, before endBatch runs the created hooks, so that
    // hooks asking for the current scene get the new one.
    s.scene = std::move(next);
    s.scene->endBatch();
    return true;
}

bool prepareRequest(SceneManager::State& s, const Request& r, LevelLoader::Document& doc) {
    LoadError err;
    const bool ok = r.file.empty() ? LevelLoader::prepareFile(r.abs, doc, err) : LevelLoader::prepare(r.file, doc, err);
    if (!ok) {
        s.lastError = err;
        Log::write("scene: cannot load '" + r.name + "': " + err.text());
    }
    return ok;
}

bool loadNow(SceneManager::State& s, const Request& r) {
    LevelLoader::Document doc;
    return prepareRequest(s, r, doc) && activate(s, r, doc);
}

// Inside a frame, true means only that the request was queued; a later failure shows up in
// lastError. Two calls in one frame leave just the second, since pending is overwritten.
bool submit(SceneManager::State& s, const Request& r) {
    cancelAsync(s, "superseded by a later load");
    if (s.inFrame) {
        s.pending = r;
        s.hasPending = true;
        return true;
    }
    s.hasPending = false;
    return loadNow(s, r);
}

std::shared_ptr<AsyncOperation> submitAsync(SceneManager::State& s, bool known, const Request& r) {
    auto op = std::make_shared<AsyncOperation>();
    op->setSceneName(r.name);
    // An unknown level returns an operation that has already failed, and leaves a running or
    // queued load alone. The message is the one requestFor has just stored.
    if (!known) {
        op->fail(s.lastError.message);
        return op;
    }
    cancelAsync(s, "superseded by a later load");
    s.hasPending = false;
    s.op = op;
    s.opRequest = r;
    s.opStage = 0;
    s.opText.clear();
    s.opDoc = LevelLoader::Document{};
    return op;
}

// Drops the manager's reference to the operation, so stepAsync must return straight after calling
// this and not touch its op again.
void failAsync(SceneManager::State& s, const LoadError& err) {
    s.lastError = err;
    Log::write("scene: cannot load '" + s.opRequest.name + "': " + err.text());
    cancelAsync(s, err.text());
}

// One step of the asynchronous load, after a frame: read the file, parse and expand it, then
// wait at 0.9 for activation.
void stepAsync(SceneManager::State& s) {
    if (!s.op) return;
    AsyncOperation& op = *s.op;
    const Request& r = s.opRequest;
    // One stage per call, so a load needs at least four ticks: progress 0.3, 0.6, 0.9, then
    // activation.
    switch (s.opStage) {
    case 0: {
        std::filesystem::path full = r.abs;
        std::string error;
        if (!r.file.empty() && !DataPaths::resolve(r.file, full, error)) return failAsync(s, LoadError{r.file, "", "", error});
        if (!DataPaths::readFile(full, s.opText, error)) return failAsync(s, LoadError{r.file, "", "", error});
        op.setProgress(0.3f);
        s.opStage = 1;
        return;
    }
    case 1: {
        LoadError err;
        const std::string label = r.file.empty() ? r.abs.generic_string() : r.file;
        if (!LevelLoader::prepareText(s.opText, label, s.opDoc, err)) return failAsync(s, err);
        s.opText.clear();
        op.setProgress(0.6f);
        s.opStage = 2;
        return;
    }
    case 2:
        op.setProgress(0.9f);
        s.opStage = 3;
        return;
    default:
        if (!op.allowSceneActivation) return;
        {
            auto keep = s.op; // activation frees the old level, which may hold the last reference
            // The request and document are taken out of the state because hooks run by activate
            // may start another asynchronous load, which overwrites both.
            const Request req = r;
            const LevelLoader::Document doc = std::move(s.opDoc);
            // Released before activating, so a load started from a hook does not cancel this
            // operation as superseded.
            s.op.reset();
            if (!activate(s, req, doc)) {
                keep->fail(s.lastError.text());
                return;
            }
            keep->complete();
        }
    }
}

} // namespace

SceneManager::SceneManager(Runtime& runtime) : mState(std::make_unique<State>(runtime)) {}

// An operation still in progress is failed here, so a caller holding it does not wait forever.
SceneManager::~SceneManager() { reset(); }

bool SceneManager::loadScene(const std::string& name) {
    Request r;
    return requestFor(*mState, name, r) && submit(*mState, r);
}

bool SceneManager::loadScene(int index) {
    Request r;
    return requestFor(*mState, index, r) && submit(*mState, r);
}

bool SceneManager::loadSceneFile(const std::filesystem::path& file) {
    Request r;
    r.abs = file;
    // The level is named after the file without its extension: "maps/cave.json" becomes "cave".
    r.name = file.stem().string();
    return submit(*mState, r);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    Request r;
    const bool known = requestFor(*mState, name, r);
    return submitAsync(*mState, known, r);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
    Request r;
    const bool known = requestFor(*mState, index, r);
    return submitAsync(*mState, known, r);
}

void SceneManager::tick(float dt) {
    if (mState->scene) {
        mState->inFrame = true;
        mState->scene->tick(dt);
        mState->inFrame = false;
    }
    if (mState->hasPending) {
        // Cleared before loading, so a request that fails is not tried again on the next tick.
        mState->hasPending = false;
        const Request r = mState->pending;
        loadNow(*mState, r);
        return;
    }
    // Runs even with no scene, so the first level can be loaded asynchronously.
    stepAsync(*mState);
}

Scene* SceneManager::currentScene() const { return mState->scene.get(); }
const std::string& SceneManager::currentName() const { return mState->name; }
int SceneManager::currentIndex() const { return mState->index; }
const LoadError& SceneManager::lastError() const { return mState->lastError; }
bool SceneManager::loadPending() const { return mState->hasPending || mState->op != nullptr; }
BuildList& SceneManager::buildList() { return builds(*mState); }

// Waiting loads are dropped before the scene is destroyed. The error is cleared afterwards, which
// also discards one set by a destroyed hook, and the build list is loaded again on next use.
void SceneManager::reset() {
    cancelAsync(*mState, "the scene manager was reset");
    mState->hasPending = false;
    mState->scene.reset();
    mState->name.clear();
    mState->index = -1;
    mState->lastError = LoadError{};
    mState->buildLoaded = false;
}

} // namespace sl
