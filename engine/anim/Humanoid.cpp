/*
 * Builds or adopts a character's bone objects and poses them. ensureSkeleton() is the entry: it
 * calls build() when there is no "Hips" child, then resolve(), which finds the bones by name and
 * records their local poses as the rest pose. applyPose() lays a pose over that rest pose, and
 * both it and bone() run ensureSkeleton() first while the skeleton is unresolved. Handles tell
 * whether a bone still exists, and the raw transform pointers beside them are used only after that
 * check.
 */
#include "engine/anim/Humanoid.h"

#include "engine/anim/BoneShape.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace sl {

namespace {
// Lengths are fractions of the body height, so one table fits any size. A bone's row must come
// after its parent's, because build() looks the parent up among the bones already made.
struct BoneSpec {
    HumanBone bone;
    glm::vec3 offset; // from the parent bone, in heights
    const char* shape;
    glm::vec3 size;   // in heights
    glm::vec3 center; // in heights
    int colour;       // 0 skin, 1 shirt, 2 pants, 3 shoes
};
using B = HumanBone;
// Left is -x. Limbs hang along -y at rest.
const BoneSpec kSpecs[] = {
    {B::Hips, {0, 0.53f, 0}, "box", {0.18f, 0.08f, 0.11f}, {0, 0.01f, 0}, 2},
    {B::Spine, {0, 0.06f, 0}, "box", {0.17f, 0.12f, 0.1f}, {0, 0.06f, 0}, 1},
    {B::Chest, {0, 0.12f, 0}, "box", {0.2f, 0.15f, 0.12f}, {0, 0.075f, 0}, 1},
    {B::Neck, {0, 0.15f, 0}, "capsule", {0.05f, 0.05f, 0.05f}, {0, 0.025f, 0}, 0},
    {B::Head, {0, 0.05f, 0}, "sphere", {0.12f, 0.13f, 0.12f}, {0, 0.065f, 0.005f}, 0},
    {B::LeftShoulder, {-0.02f, 0.13f, 0}, "box", {0.09f, 0.045f, 0.07f}, {-0.045f, 0, 0}, 1},
    {B::RightShoulder, {0.02f, 0.13f, 0}, "box", {0.09f, 0.045f, 0.07f}, {0.045f, 0, 0}, 1},
    {B::LeftUpperArm, {-0.09f, 0, 0}, "capsule", {0.05f, 0.17f, 0.05f}, {0, -0.085f, 0}, 1},
    {B::RightUpperArm, {0.09f, 0, 0}, "capsule", {0.05f, 0.17f, 0.05f}, {0, -0.085f, 0}, 1},
    {B::LeftLowerArm, {0, -0.17f, 0}, "capsule", {0.045f, 0.15f, 0.045f}, {0, -0.075f, 0}, 0},
    {B::RightLowerArm, {0, -0.17f, 0}, "capsule", {0.045f, 0.15f, 0.045f}, {0, -0.075f, 0}, 0},
    {B::LeftHand, {0, -0.15f, 0}, "box", {0.03f, 0.07f, 0.05f}, {0, -0.035f, 0}, 0},
    {B::RightHand, {0, -0.15f, 0}, "box", {0.03f, 0.07f, 0.05f}, {0, -0.035f, 0}, 0},
    {B::LeftUpperLeg, {-0.055f, -0.03f, 0}, "capsule", {0.075f, 0.24f, 0.075f}, {0, -0.12f, 0}, 2},
    {B::RightUpperLeg, {0.055f, -0.03f, 0}, "capsule", {0.075f, 0.24f, 0.075f}, {0, -0.12f, 0}, 2},
    {B::LeftLowerLeg, {0, -0.24f, 0}, "capsule", {0.06f, 0.24f, 0.06f}, {0, -0.12f, 0}, 2},
    {B::RightLowerLeg, {0, -0.24f, 0}, "capsule", {0.06f, 0.24f, 0.06f}, {0, -0.12f, 0}, 2},
    {B::LeftFoot, {0, -0.24f, 0}, "box", {0.06f, 0.04f, 0.1f}, {0, -0.005f, 0.025f}, 3},
    {B::RightFoot, {0, -0.24f, 0}, "box", {0.06f, 0.04f, 0.1f}, {0, -0.005f, 0.025f}, 3},
    {B::LeftToes, {0, -0.015f, 0.075f}, "box", {0.06f, 0.025f, 0.04f}, {0, 0, 0.02f}, 3},
    {B::RightToes, {0, -0.015f, 0.075f}, "box", {0.06f, 0.025f, 0.04f}, {0, 0, 0.02f}, 3},
};
} // namespace

void Humanoid::describe(Describer& d) {
    d.field("height", height, {0.1, 10, "m"});
    d.field("skinColor", skinColor);
    d.field("shirtColor", shirtColor);
    d.field("pantsColor", pantsColor);
    d.field("shoeColor", shoeColor);
    d.field("drawShapes", drawShapes);
}

void Humanoid::awake() { ensureSkeleton(); }

bool Humanoid::ensureSkeleton() {
    // A resolved skeleton whose hips were destroyed falls through and is built or found again.
    if (mResolved && mBones[0].alive()) return true;
    // NaN passes the `<= 0` comparison as false, hence the separate finite test.
    if (!std::isfinite(height) || height <= 0.0f) {
        Log::write("Humanoid " + object().path() + ": height must be above 0 metres; using 1.8");
        height = 1.8f;
    }
    if (!transform().find("Hips")) build();
    resolve();
    return mResolved;
}

// Height, colours and drawShapes are read once, as the bones are created; changing them later does
// not alter existing bones.
void Humanoid::build() {
    // The order must match the numbers in BoneSpec::colour, which index this array unchecked.
    const Color* colours[4] = {&skinColor, &shirtColor, &pantsColor, &shoeColor};
    for (const BoneSpec& s : kSpecs) {
        Transform* parent = s.bone == B::Hips ? &transform() : nullptr;
        if (!parent) {
            SceneObject* p = mBones[static_cast<int>(humanBoneParent(s.bone))].get();
            parent = p ? &p->transform() : &transform();
        }
        SceneObject& o = scene().createObject(humanBoneName(s.bone), parent);
        o.setLayer(object().layer());
        // At height 1.8 the hips sit 0.53 * 1.8 = 0.954 m above the origin.
        o.transform().setLocalPose(s.offset * height, glm::quat(1, 0, 0, 0));
        BoneShape& shape = o.addComponent<BoneShape>();
        shape.shape = s.shape;
        shape.size = s.size * height;
        shape.center = s.center * height;
        shape.color = *colours[s.colour];
        shape.drawn = drawShapes;
        mBones[static_cast<int>(s.bone)] = &o;
    }
}

void Humanoid::resolve() {
    Transform* hips = transform().find("Hips");
    mResolved = hips != nullptr;
    if (!hips) return;
    // Bones are found by name anywhere below the hips (depth first).
    std::vector<Transform*> stack{hips};
    // Cleared first, since the search below leaves a slot alone while its object is alive.
    mBones.fill(Handle<SceneObject>());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        HumanBone b;
        // The first object found with a bone's name wins; later duplicates are ignored.
        if (humanBoneFromName(t->object().name, b) && !mBones[static_cast<int>(b)].alive())
            mBones[static_cast<int>(b)] = &t->object();
        // Pushed in reverse so that the first child is popped, and searched, first.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    for (int i = 0; i < kHumanBoneCount; ++i) {
        SceneObject* o = mBones[i].get();
        mBoneCache[i] = o ? &o->transform() : nullptr;
        if (o) {
            // The rest pose is whatever the bones hold now, so resolving a body already in a pose
            // would make that pose its rest.
            mRestPosition[i] = o->transform().localPosition();
            mRestRotation[i] = o->transform().localRotation();
        }
    }
}

Transform* Humanoid::bone(HumanBone b) {
    const int i = static_cast<int>(b);
    // Rejects Count and out-of-range integers cast to a bone.
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    if (!mResolved) ensureSkeleton();
    // A bone destroyed by game code reads as absent.
    if (mBoneCache[i] && !mBones[i].alive()) mBoneCache[i] = nullptr;
    return mBoneCache[i];
}

void Humanoid::applyPose(const Pose& pose) {
    if (!mResolved && !ensureSkeleton()) return;
    if (!mBones[0].alive()) {
        // This pose is dropped; the next applyPose() or bone() call sets the skeleton up again.
        mResolved = false;
        return;
    }
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = mBoneCache[i];
        if (!t || (i != 0 && !mBones[i].alive())) continue;
        // Only the hips move; other bones keep their local position, so limb lengths stay fixed.
        // The offset is in heights: -0.1 lowers a 1.8 m body by 0.18 m. Starting from the rest
        // values each time keeps repeated calls from accumulating.
        if (i == 0) t->setLocalPose(mRestPosition[0] + pose.hipsOffset * height, mRestRotation[0] * pose.rotation[0]);
        else t->setLocalRotation(mRestRotation[i] * pose.rotation[i]);
    }
}

} // namespace sl
