/*
 * Creates an attach point under a named bone when it is first needed and parents objects to it.
 * Both start and Attach go through ensureAttachPoint, so an Attach that comes before start works
 * too.
 */
#include "game/weapons/MeshSocket.h"

#include "game/weapons/MeshSockets.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

void MeshSocket::describe(sl::Describer& d) {
    d.field("socketId", socketId, {0, 1});
    d.field("bone", bone);
    d.field("offset", offset, {-100, 100, "m"});
    d.field("rotation", rotation, {-360, 360, "deg"});
    d.field("attachPoint", attachPoint);
}

bool MeshSocket::ensureAttachPoint() {
    if (attachPoint) return true;
    sl::HumanBone b;
    sl::Animator* anim = object().getComponentInParent<sl::Animator>();
    sl::Transform* boneT = nullptr;
    if (sl::humanBoneFromName(bone, b) && anim) boneT = anim->getBoneTransform(b);
    // An unknown bone name and a missing Animator both end here. The line is logged once, but
    // later calls try again.
    if (!boneT) {
        if (!mLogged) sl::Log::write("MeshSocket " + object().path() + ": no bone '" + bone + "' to attach to");
        mLogged = true;
        return false;
    }
    // Id 1 gives "socketRightHand".
    sl::SceneObject& point = scene().createObject(std::string("socket") + MeshSockets::socketName(socketId), boneT);
    point.transform().setLocalPose(offset, sl::Transform::fromEuler(rotation));
    attachPoint = &point;
    return true;
}

void MeshSocket::Attach(sl::Transform& t) {
    if (!ensureAttachPoint()) return;
    t.setParent(&attachPoint->transform(), false);
}

} // namespace game
