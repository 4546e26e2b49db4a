#pragma once

#include "engine/render/Model.h"

#include <memory>
#include <string>

namespace sl {

// Reads glTF 2.0 models (.gltf with its buffers and images, or binary .glb) with tinygltf.
// Every file a model names (buffers, images) is looked up through DataPaths beside the model, so
// a model cannot reach outside the data folder. A file that cannot be used gives no model and an
// error naming the file, the node or mesh and what is wrong.
class ModelFile {
public:
    // `relative` is a data path ("models/crate.glb").
    static std::shared_ptr<const Model> load(const std::string& relative, std::string& error);
    // The same from bytes in memory (tests, the fuzzer); `label` names it in errors. External
    // files are refused (only data: URIs and the .glb's own buffer are read).
    static std::shared_ptr<const Model> parse(const std::string& bytes, const std::string& label, std::string& error);
};

} // namespace sl
