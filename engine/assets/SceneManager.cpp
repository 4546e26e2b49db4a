#include "engine/assets/SceneManager.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/LevelLoader.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace sl {

namespace {

struct Request {
    std::string name;
    std::string file;          // data-relative, or
    std::filesystem::path abs; // a file given outside the build list
    int index = -1;
};

struct State {
    Runtime* runtime = nullptr; // the runtime new levels are built in
    std::unique_ptr<Scene> scene;
    std::string name;
    int index = -1;
    LoadError lastError;
    BuildList build;
    bool buildLoaded = false;
    bool inFrame = false;
    bool hasPending = false;
    Request pending;
    // The asynchronous load in progress.
    std::shared_ptr<AsyncOperation> op;
    Request opRequest;
    int opStage = 0;
    std::string opText;
    LevelLoader::Document opDoc;
};

// Never destroyed: a level still loaded at exit must not be freed after the handle table and
// the log it uses are gone. Call SceneManager::reset() to free it in order.
State& st() {
    static State* s = new State;
    return *s;
}

BuildList& builds() {
    State& s = st();
    if (!s.buildLoaded) {
        s.buildLoaded = true;
        std::string error;
        if (!s.build.load(error)) Log::write("scene: " + error);
    }
    return s.build;
}

bool requestFor(const std::string& name, Request& r) {
    r = Request{};
    r.name = name;
    r.index = builds().indexOf(name);
    if (!builds().fileFor(name, r.file)) {
        st().lastError = LoadError{"", "", "", "unknown level '" + name + "'"};
        Log::write("scene: unknown level '" + name + "'");
        return false;
    }
    return true;
}

bool requestFor(int index, Request& r) {
    r = Request{};
    const BuildList::Entry* e = builds().at(index);
    if (!e) {
        st().lastError = LoadError{"", "", "", "no level with build index " + std::to_string(index)};
        Log::write("scene: no level with build index " + std::to_string(index));
        return false;
    }
    r.name = e->name;
    r.file = e->file;
    r.index = index;
    return true;
}

void cancelAsync(const std::string& why) {
    State& s = st();
    if (!s.op) return;
    s.op->fail(why);
    s.op.reset();
}

// Builds the prepared level in a new scene and swaps it in. The new level's created hooks run
// after the old level is gone, so the old level's destroyed hooks cannot undo what they set up.
bool activate(const Request& r, const LevelLoader::Document& doc) {
    State& s = st();
    if (!s.runtime) {
        s.lastError = LoadError{"", "", "", "no runtime to build '" + r.name + "' in"};
        Log::write("scene: cannot load '" + r.name + "': no runtime to build it in");
        return false;
    }
    auto next = std::make_unique<Scene>(*s.runtime);
    next->name = r.name;
    next->beginBatch();
    LoadError err;
    if (!LevelLoader::build(*next, doc, err)) {
        next.reset(); // the old level is current again
        s.lastError = err;
        Log::write("scene: cannot load '" + r.name + "': " + err.text());
        return false;
    }
    s.scene.reset();
    s.name = r.name;
    s.index = r.index;
    s.lastError = LoadError{};
    s.runtime->time().setTimeScale(1);
    s.runtime->time().reset();
    s.scene = std::move(next);
    s.scene->endBatch();
    return true;
}

bool prepareRequest(const Request& r, LevelLoader::Document& doc) {
    LoadError err;
    const bool ok = r.file.empty() ? LevelLoader::prepareFile(r.abs, doc, err) : LevelLoader::prepare(r.file, doc, err);
    if (!ok) {
        st().lastError = err;
        Log::write("scene: cannot load '" + r.name + "': " + err.text());
    }
    return ok;
}

bool loadNow(const Request& r) {
    LevelLoader::Document doc;
    return prepareRequest(r, doc) && activate(r, doc);
}

bool submit(const Request& r) {
    State& s = st();
    cancelAsync("superseded by a later load");
    if (s.inFrame) {
        s.pending = r;
        s.hasPending = true;
        return true;
    }
    s.hasPending = false;
    return loadNow(r);
}

std::shared_ptr<AsyncOperation> submitAsync(bool known, const Request& r) {
    State& s = st();
    auto op = std::make_shared<AsyncOperation>();
    op->setSceneName(r.name);
    if (!known) {
        op->fail(s.lastError.message);
        return op;
    }
    cancelAsync("superseded by a later load");
    s.hasPending = false;
    s.op = op;
    s.opRequest = r;
    s.opStage = 0;
    s.opText.clear();
    s.opDoc = LevelLoader::Document{};
    return op;
}

void failAsync(const LoadError& err) {
    State& s = st();
    s.lastError = err;
    Log::write("scene: cannot load '" + s.opRequest.name + "': " + err.text());
    cancelAsync(err.text());
}

// One step of the asynchronous load, after a frame: read the file, parse and expand it, then
// wait at 0.9 for activation.
void stepAsync() {
    State& s = st();
    if (!s.op) return;
    AsyncOperation& op = *s.op;
    const Request& r = s.opRequest;
    switch (s.opStage) {
    case 0: {
        std::filesystem::path full = r.abs;
        std::string error;
        if (!r.file.empty() && !DataPaths::resolve(r.file, full, error)) return failAsync(LoadError{r.file, "", "", error});
        if (!DataPaths::readFile(full, s.opText, error)) return failAsync(LoadError{r.file, "", "", error});
        op.setProgress(0.3f);
        s.opStage = 1;
        return;
    }
    case 1: {
        LoadError err;
        const std::string label = r.file.empty() ? r.abs.generic_string() : r.file;
        if (!LevelLoader::prepareText(s.opText, label, s.opDoc, err)) return failAsync(err);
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
            const Request req = r;
            const LevelLoader::Document doc = std::move(s.opDoc);
            s.op.reset();
            if (!activate(req, doc)) {
                keep->fail(st().lastError.text());
                return;
            }
            keep->complete();
        }
    }
}

} // namespace

bool SceneManager::loadScene(const std::string& name) {
    Request r;
    return requestFor(name, r) && submit(r);
}

bool SceneManager::loadScene(int index) {
    Request r;
    return requestFor(index, r) && submit(r);
}

bool SceneManager::loadSceneFile(const std::filesystem::path& file) {
    Request r;
    r.abs = file;
    r.name = file.stem().string();
    return submit(r);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    Request r;
    const bool known = requestFor(name, r);
    return submitAsync(known, r);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
    Request r;
    const bool known = requestFor(index, r);
    return submitAsync(known, r);
}

void SceneManager::tick(float dt) {
    State& s = st();
    if (s.scene) {
        s.inFrame = true;
        s.scene->tick(dt);
        s.inFrame = false;
    }
    if (s.hasPending) {
        s.hasPending = false;
        const Request r = s.pending;
        loadNow(r);
        return;
    }
    stepAsync();
}

void SceneManager::setRuntime(Runtime* runtime) { st().runtime = runtime; }
Runtime* SceneManager::runtime() { return st().runtime; }

Scene* SceneManager::currentScene() { return st().scene.get(); }
const std::string& SceneManager::currentName() { return st().name; }
int SceneManager::currentIndex() { return st().index; }
const LoadError& SceneManager::lastError() { return st().lastError; }
bool SceneManager::loadPending() { return st().hasPending || st().op != nullptr; }
BuildList& SceneManager::buildList() { return builds(); }

void SceneManager::reset() {
    State& s = st();
    cancelAsync("the scene manager was reset");
    s.hasPending = false;
    s.scene.reset();
    s.name.clear();
    s.index = -1;
    s.lastError = LoadError{};
    s.buildLoaded = false;
}

} // namespace sl
