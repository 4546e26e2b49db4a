#pragma once

#include "engine/render/Model.h"
#include "engine/scene/SceneSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sl {

class Scene;

// The models a scene's renderers name, each read once. The reading itself is given by the layer
// that knows where data lives (the level loader sets ModelFile::load); without it every model
// reads as missing.
class ModelLibrary : public SceneSystem {
public:
    using Loader = std::function<std::shared_ptr<const Model>(const std::string& path, std::string& error)>;

    explicit ModelLibrary(Scene&) {}
    void setLoader(Loader loader) { mLoader = std::move(loader); }
    bool hasLoader() const { return bool(mLoader); }

    // The model of a data path, read on first use; nullptr with `error` (the same error every
    // time) when it cannot be used.
    std::shared_ptr<const Model> get(const std::string& path, std::string& error);
    // Checks that `mesh` names a node or a mesh of the model ("" is the whole model).
    bool check(const std::string& path, const std::string& mesh, std::string& error);
    // The triangles of `mesh` in the model (a node's subtree in that node's space, a mesh in its
    // own, "" the whole model in the model's space), and its texture image (-1 for none).
    bool meshData(const std::string& path, const std::string& mesh, MeshData& out, int& image, std::string& error);

private:
    struct Entry {
        std::shared_ptr<const Model> model;
        std::string error;
    };
    Loader mLoader;
    std::map<std::string, Entry> mModels;
};

} // namespace sl
