/*
 * Stores a local pose per transform and works out the world pose only when it is read. Setters
 * write local values and call markDirty, which flags the subtree; getters call update, which
 * refreshes the ancestors first and then the cached world values. World-space setters convert
 * through the parent into local values, and the turning and aiming helpers end in those same
 * setters. setParent relinks the tree, then tells the owning object so that its active state can
 * follow.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

// The walk starts at this transform, so a transform counts as a child of itself; setParent relies
// on that.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &other) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!mParent) return;
    auto& c = mParent->mChildren;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    mParent = nullptr;
}

// Sibling order does not enter the world pose, so nothing is marked dirty here.
void Transform::setAsLastSibling() {
    if (!mParent) return;
    auto& c = mParent->mChildren;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || it + 1 == c.end()) return;
    c.erase(it);
    c.push_back(this);
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return true;
    // Refuses a parent inside this subtree, or this transform itself, because the loop would make
    // every walk up the parents endless.
    if (parent && parent->isChildOf(*this)) return false;
    // The world pose has to be read before detaching, since update() works it out through the old
    // parent. Reading it also clears the dirty flag, so the markDirty below reaches the children.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    detachFromParent();
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            const glm::quat pr = parent->rotation();
            mLocalRotation = glm::normalize(glm::inverse(pr) * wr);
            mLocalPosition = parent->inverseTransformPoint(wp);
            const glm::vec3 ps = parent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis the parent flattens
            // to 0 cannot be recovered and becomes 0.
            mLocalScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            mLocalPosition = wp;
            mLocalRotation = wr;
            mLocalScale = ws;
        }
    }
    markDirty();
    // Comes last because the owner derives its active state from the new parent link.
    mOwner->onParentChanged();
    return true;
}

// Walks the path one part at a time; empty parts and "." stay put, so an empty path returns this
// transform and a leading slash changes nothing. "A/../B" enters child A, steps back and enters
// child B. Among equal names the first child wins, and ".." above a root gives nullptr.
Transform* Transform::find(const std::string& path) const {
    const Transform* t = this;
    std::size_t start = 0;
    while (t && start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            t = t->mParent;
        } else {
            const Transform* next = nullptr;
            for (Transform* c : t->mChildren)
                if (c->mOwner->name == part) {
                    next = c;
                    break;
                }
            t = next;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!mParent) return 0;
    auto& c = mParent->mChildren;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::markDirty() {
    // Already moved and not brought up to date since: every descendant is marked too (a
    // transform is only brought up to date with its ancestors), and every watched one has had
    // its move reported (a watcher clears a report only by bringing the transform up to date).
    if (mDirty) return;
    // Set before the watcher runs, so a pose read inside its callback is computed from the new
    // local values, not taken from the cache.
    mDirty = true;
    if (mWatcher && !mMoveReported) {
        mMoveReported = true;
        mWatcher->transformMoved(*this);
    }
    for (Transform* c : mChildren) c->markDirty();
}

namespace {
// A point through the world matrix translate(position) * rotation * scale(scale) without
// making the matrix: its columns are the rotation's scaled by the scale, then the position, and
// they are summed in the order glm's matrix times vector sums them, so the result is the one
// the matrix gives. (Not keeping the matrix saves 64 bytes per transform.)
glm::vec3 throughPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                      const glm::vec3& p) {
    // The scale acts first, then the rotation, then the offset.
    const glm::mat3 r = glm::mat3_cast(rotation);
    return (r[0] * scale.x * p.x + r[1] * scale.y * p.y) + (r[2] * scale.z * p.z + position);
}
} // namespace

void Transform::update() const {
    if (!mDirty) return;
    if (mParent) {
        // The parent's cached fields are read directly below, so they must be current first. The
        // recursion upwards stops at the first ancestor that is not dirty.
        mParent->update();
        mWorldRotation = glm::normalize(mParent->mWorldRotation * mLocalRotation);
        // Scales multiply axis by axis, ignoring rotation, so the skew that a turned child would
        // get from an uneven parent scale is not represented.
        mWorldScale = mParent->mWorldScale * mLocalScale;
        mWorldPosition = throughPose(mParent->mWorldPosition, mParent->mWorldRotation, mParent->mWorldScale, mLocalPosition);
    } else {
        mWorldRotation = mLocalRotation;
        mWorldScale = mLocalScale;
        mWorldPosition = mLocalPosition;
    }
    mDirty = false;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    mLocalPosition = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    mLocalRotation = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    mLocalScale = s;
    markDirty();
}
void Transform::setLocalPose(const glm::vec3& p, const glm::quat& q) {
    mLocalPosition = p;
    mLocalRotation = glm::normalize(q);
    markDirty();
}

glm::vec3 Transform::position() const {
    update();
    return mWorldPosition;
}
glm::quat Transform::rotation() const {
    update();
    return mWorldRotation;
}
glm::vec3 Transform::lossyScale() const {
    update();
    return mWorldScale;
}
glm::mat4 Transform::localToWorldMatrix() const {
    update();
    return glm::translate(glm::mat4(1.0f), mWorldPosition) * glm::mat4_cast(mWorldRotation) *
           glm::scale(glm::mat4(1.0f), mWorldScale);
}

void Transform::setPosition(const glm::vec3& p) {
    mLocalPosition = mParent ? mParent->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    mLocalRotation = glm::normalize(mParent ? glm::inverse(mParent->rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (mParent) {
        mLocalPosition = mParent->inverseTransformPoint(p);
        mLocalRotation = glm::normalize(glm::inverse(mParent->rotation()) * q);
    } else {
        mLocalPosition = p;
        mLocalRotation = glm::normalize(q);
    }
    markDirty();
}

void Transform::setForward(const glm::vec3& f) {
    // Directions shorter than about 1e-6 are ignored, as they cannot be normalized reliably.
    if (glm::dot(f, f) < 1e-12f) return;
    lookAt(position() + f);
}

void Transform::translate(const glm::vec3& d, Space space) {
    // A Self move is turned by the rotation but not scaled: (0, 0, 1) at a yaw of 90 degrees moves
    // one world unit along +x, whatever the scale.
    setPosition(position() + (space == Space::World ? d : rotation() * d));
}

void Transform::rotate(const glm::vec3& eulerDeg, Space space) {
    const glm::quat q = fromEuler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) setLocalRotation(mLocalRotation * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float angleDeg, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
    if (space == Space::Self) setLocalRotation(mLocalRotation * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float angleDeg) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
    // Both arguments are computed from the old pose before anything is written. Turning (1, 0, 0)
    // by 90 degrees about +y around the origin gives (0, 0, -1).
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 f = worldTarget - position();
    if (glm::dot(f, f) < 1e-12f) return;
    setRotation(lookRotation(f, worldUp));
}

glm::quat Transform::lookRotation(const glm::vec3& forward, const glm::vec3& worldUp) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = glm::dot(worldUp, worldUp) < 1e-12f ? glm::vec3(0, 1, 0) : glm::normalize(worldUp);
    // When forward and up are nearly parallel their cross product vanishes, so another up is
    // chosen. Looking along (0, 1, 0) with the same up falls back to (0, 0, 1).
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Our basis is right = up x forward (see the class comment).
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    // Replaces the given up with one exactly perpendicular to forward; f and r are perpendicular
    // unit vectors, so it already has length 1.
    const glm::vec3 up = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, up, f)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    update();
    return throughPose(mWorldPosition, mWorldRotation, mWorldScale, p);
}

// Undoes position, rotation and scale in that order. With position x 10, scale 2 and no rotation,
// world x 14 becomes local 2. A zero-scaled axis yields 0 instead of a division by zero.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    update();
    glm::vec3 local = glm::inverse(mWorldRotation) * (p - mWorldPosition);
    return glm::vec3(mWorldScale.x != 0 ? local.x / mWorldScale.x : 0, mWorldScale.y != 0 ? local.y / mWorldScale.y : 0,
                     mWorldScale.z != 0 ? local.z / mWorldScale.z : 0);
}

glm::vec3 Transform::transformVector(const glm::vec3& v) const {
    update();
    return mWorldRotation * (v * mWorldScale);
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270; a tiny negative can
// round up to exactly 360 when added, which the last test turns into 0.
static float wrapDeg(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

glm::quat Transform::fromEuler(const glm::vec3& deg) {
    const glm::quat qy = glm::angleAxis(glm::radians(deg.y), glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(glm::radians(deg.x), glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(deg.z), glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y; toEuler depends on this
    // order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    // Inverse of fromEuler: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp on sx matters here, as rounding just past 1 would make asin return NaN.
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        // Both elements carry the factor cos(x), which is positive here and cancels in atan2; the
        // same holds for z.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x close to 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. The whole turn is given to y, read from the first column, and z is set to 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // Angles come back wrapped, so an x of -30 is returned as 330.
    return glm::vec3(wrapDeg(glm::degrees(x)), wrapDeg(glm::degrees(y)), wrapDeg(glm::degrees(z)));
}

} // namespace sl
