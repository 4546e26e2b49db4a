/*
 * Finds a model's skinned mesh, ties its joints to scene objects by name and turns their current
 * transforms into the joint palette for drawing. findSkinned() decides what counts as drawable,
 * both for checkData(), which reports the offending field, and for source(), which logs instead.
 * jointMatrices() goes through source(), calls resolve() when the cached bones are out of date,
 * then builds one matrix per joint. mBones, mJointNames and mHad run parallel to the skin's joint
 * list.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

// The model's skinned mesh named by `mesh`, or why it is not one.
bool findSkinned(const Model& m, const std::string& path, const std::string& mesh, int& meshIndex, int& skinIndex,
                 std::string& why) {
    // Each failing return uses the comma operator to fill `why` and yield false. The two indices
    // are written only on success.
    const int n = m.findNode(mesh);
    if (n < 0) return why = path + ": no node named '" + mesh + "'", false;
    const Model::Node& node = m.nodes[std::size_t(n)];
    if (node.mesh < 0) return why = path + ": node '" + mesh + "' has no mesh", false;
    if (node.skin < 0 || m.meshes[std::size_t(node.mesh)].joints.empty())
        return why = path + ": node '" + mesh + "' is not a skinned mesh (it needs a skin and JOINTS_0/WEIGHTS_0)", false;
    // Holding the count to kMaxJoints here bounds the palette that jointMatrices() later hands to
    // the shader.
    const std::size_t joints = m.skins[std::size_t(node.skin)].joints.size();
    if (joints > std::size_t(SkinnedMeshRenderer::kMaxJoints))
        return why = path + ": node '" + mesh + "': its skin has " + std::to_string(joints) + " joints, more than the " +
                     std::to_string(SkinnedMeshRenderer::kMaxJoints) + " drawn",
               false;
    meshIndex = node.mesh;
    skinIndex = node.skin;
    return true;
}

} // namespace

void SkinnedMeshRenderer::describe(Describer& d) {
    d.field("model", model);
    d.field("mesh", mesh);
    d.field("color", color);
    // jointMatrices() clamps to these same limits, so the two must change together.
    d.field("bindScale", bindScale, {0.01, 100});
    d.field("hiddenBones", hiddenBones);
}

void SkinnedMeshRenderer::awake() {
    scene().system<RenderSystem>();
    scene().system<EnabledSet<SkinnedMeshRenderer>>();
}
void SkinnedMeshRenderer::onEnable() { scene().system<EnabledSet<SkinnedMeshRenderer>>().add(*this, mSetSlot); }
void SkinnedMeshRenderer::onDisable() {
    if (auto* set = scene().findSystem<EnabledSet<SkinnedMeshRenderer>>()) set->remove(mSetSlot);
}

bool SkinnedMeshRenderer::checkData(std::string& field, std::string& why) const {
    // `field` is set ahead of each check, so on a false return it names the one that failed.
    field = "model";
    if (model.empty()) return why = "names no model file", false;
    std::shared_ptr<const Model> m = scene().system<ModelLibrary>().get(model, why);
    if (!m) return false;
    field = "mesh";
    int mi = -1, si = -1;
    return findSkinned(*m, model, mesh, mi, si, why);
}

bool SkinnedMeshRenderer::source(std::shared_ptr<const Model>& out, int& meshIndex, int& skinIndex) const {
    out.reset();
    ModelLibrary* lib = scene().findSystem<ModelLibrary>();
    std::string why;
    std::shared_ptr<const Model> m = lib ? lib->get(model, why) : nullptr;
    if (m && findSkinned(*m, model, mesh, meshIndex, skinIndex, why)) {
        out = std::move(m);
        return true;
    }
    if (!mLoggedSource) {
        // jointMatrices() comes through here on each call, so without this flag a bad model name
        // would add a log line every time.
        const_cast<SkinnedMeshRenderer*>(this)->mLoggedSource = true;
        Log::write("render: SkinnedMeshRenderer " + object().path() + ": " + (why.empty() ? model + ": cannot be read" : why));
    }
    return false;
}

void SkinnedMeshRenderer::resolve(const Model& m, int skin) {
    const Model::Skin& s = m.skins[std::size_t(skin)];
    mBones.assign(s.joints.size(), Handle<SceneObject>());
    mJointNames.assign(s.joints.size(), std::string());
    for (std::size_t j = 0; j < s.joints.size(); ++j) mJointNames[j] = m.nodes[std::size_t(s.joints[j])].name;
    // Depth first below this object, the first object of a name taking it.
    std::vector<Transform*> stack;
    // Children are pushed in reverse so that the first is popped first: for children A, B the
    // stack holds B, A, and A's whole subtree is visited before B.
    for (auto it = transform().children().rbegin(); it != transform().children().rend(); ++it) stack.push_back(*it);
    std::size_t found = 0;
    while (!stack.empty() && found < mBones.size()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The loop runs on after a match, so joints that share a name all take the same object.
        for (std::size_t j = 0; j < mJointNames.size(); ++j)
            if (!mBones[j].alive() && mJointNames[j] == t->object().name) {
                mBones[j] = &t->object();
                ++found;
            }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    std::string missing;
    // mHad tells a bone that was found and later destroyed from one never found. Only the first
    // makes jointMatrices() resolve again; otherwise a joint with no bone would cost a tree walk
    // and a log line on every call.
    mHad.assign(mBones.size(), false);
    for (std::size_t j = 0; j < mBones.size(); ++j)
        if (mBones[j].alive()) mHad[j] = true;
        else missing += (missing.empty() ? "'" : ", '") + mJointNames[j] + "'";
    if (!missing.empty())
        Log::write("render: SkinnedMeshRenderer " + object().path() + ": " + model + " '" + mesh +
                   "': no bone below the object for joint " + missing + "; drawn in its bind pose");
    mResolved = true;
}

bool SkinnedMeshRenderer::hidden(const std::string& bone) const {
    return std::find(hiddenBones.begin(), hiddenBones.end(), bone) != hiddenBones.end();
}

bool SkinnedMeshRenderer::jointMatrices(std::vector<glm::mat4>& out) {
    std::shared_ptr<const Model> m;
    int mi = -1, si = -1;
    if (!source(m, mi, si)) return false;
    const Model::Skin& s = m->skins[std::size_t(si)];
    // A bone destroyed since (or a skeleton built after the first draw) is looked up again.
    bool stale = !mResolved || mBones.size() != s.joints.size();
    for (std::size_t j = 0; !stale && j < mBones.size(); ++j) stale = mHad[j] && !mBones[j].alive();
    if (stale) resolve(*m, si);
    // The palette is relative to this object, since the drawer applies the object's own matrix
    // separately. With the object at x = 3 and a bone at x = 5, both unrotated and unscaled, the
    // pose holds 2 and the model matrix adds the 3 back.
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    out.resize(s.joints.size());
    for (std::size_t j = 0; j < s.joints.size(); ++j) {
        const SceneObject* bone = mBones[j].get();
        if (!bone) {
            // Identity leaves the vertices where the mesh data puts them in this object's space.
            out[j] = glm::mat4(1.0f);
            continue;
        }
        glm::mat4 pose = toLocal * bone->transform().localToWorldMatrix();
        // Hiding wins over bindScale: a factor of 0 collapses the joint's share of the mesh onto
        // the bone's position. Otherwise a bindScale of 500 becomes 100, and a non-finite one
        // becomes 1.
        const float k = hidden(mJointNames[j]) ? 0.0f : (std::isfinite(bindScale) ? std::clamp(bindScale, 0.01f, 100.0f) : 1.0f);
        if (k != 1.0f) pose = pose * glm::scale(glm::mat4(1.0f), glm::vec3(k));
        // Read from the right: the inverse bind takes a vertex into the joint's space, the scale
        // acts there, about the joint, and the pose carries it to the bone. At bindScale 0.01 a
        // vertex 50 units from its joint ends up 0.5 away, before any scale in the pose.
        out[j] = pose * s.inverseBind[j];
    }
    return true;
}

} // namespace sl
