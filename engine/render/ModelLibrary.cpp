/*
 * Reads models through the loader on first request and answers later requests from a map keyed by
 * path. check() and meshData() both go through get(), so they share its cache and its error texts.
 */
#include "engine/render/ModelLibrary.h"

namespace sl {

std::shared_ptr<const Model> ModelLibrary::get(const std::string& path, std::string& error) {
    auto it = mModels.find(path);
    if (it == mModels.end()) {
        Entry e;
        if (mLoader) e.model = mLoader(path, e.error);
        else e.error = path + ": models cannot be read here";
        if (!e.model && e.error.empty()) e.error = path + ": cannot be read";
        // Failures are stored too, so a path that failed is not read again, even if a loader is
        // set later.
        it = mModels.emplace(path, std::move(e)).first;
    }
    // On success `error` keeps whatever the caller had in it.
    if (!it->second.model) error = it->second.error;
    return it->second.model;
}

bool ModelLibrary::check(const std::string& path, const std::string& mesh, std::string& error) {
    const std::shared_ptr<const Model> m = get(path, error);
    if (!m) return false;
    if (mesh.empty() || m->findNode(mesh) >= 0 || m->findMesh(mesh) >= 0) return true;
    error = path + ": no node or mesh named '" + mesh + "'";
    return false;
}

bool ModelLibrary::meshData(const std::string& path, const std::string& mesh, MeshData& out, int& image, std::string& error) {
    const std::shared_ptr<const Model> m = get(path, error);
    if (!m) return false;
    image = -1;
    if (mesh.empty()) {
        out = m->flatten(-1, image);
        return true;
    }
    // Nodes are tried before meshes: a name used by both gives the node's whole subtree, not the
    // bare mesh.
    if (const int n = m->findNode(mesh); n >= 0) {
        out = m->flatten(n, image);
        return true;
    }
    if (const int k = m->findMesh(mesh); k >= 0) {
        out = m->meshes[std::size_t(k)].data;
        image = m->meshes[std::size_t(k)].image;
        return true;
    }
    error = path + ": no node or mesh named '" + mesh + "'";
    return false;
}

} // namespace sl
