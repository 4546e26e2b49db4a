#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace sl {

class SceneObject;
class Transform;

// Told when a watched transform moves: set directly, or through an ancestor. Engine use (the
// physics world follows the transforms of its bodies and colliders this way instead of
// looking at every one each step).
class TransformWatcher {
public:
    // Runs inside the setter, once until the watcher calls Transform::clearMoved().
    virtual void transformMoved(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent. Units are metres,
// angles in degrees where Euler angles are used. Axes: +x right, +y up, +z forward; a positive
// yaw turns forward towards right and a positive pitch turns forward down. Euler angles apply
// roll (z), then pitch (x), then yaw (y).
class Transform {
public:
    explicit Transform(SceneObject& owner) : mOwner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *mOwner; }
    Transform* parent() const { return mParent; }
    Transform* root();
    std::size_t childCount() const { return mChildren.size(); }
    Transform* child(std::size_t i) const { return i < mChildren.size() ? mChildren[i] : nullptr; }
    const std::vector<Transform*>& children() const { return mChildren; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local pose.
    // A null parent makes this a root. Parenting under oneself or a descendant is refused.
    bool setParent(Transform* parent, bool worldPositionStays = true);
    // Moves this transform to the end of its parent's children (UI: drawn above its siblings).
    void setAsLastSibling();
    bool isChildOf(const Transform& other) const;
    // A descendant by relative path "A/B/C" (names; first match at each level).
    Transform* find(const std::string& path) const;
    int siblingIndex() const;

    glm::vec3 localPosition() const { return mLocalPosition; }
    glm::quat localRotation() const { return mLocalRotation; }
    glm::vec3 localScale() const { return mLocalScale; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalPose(const glm::vec3& p, const glm::quat& q);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Degrees, each in [0, 360).
    glm::vec3 eulerAngles() const { return toEuler(rotation()); }
    glm::vec3 localEulerAngles() const { return toEuler(mLocalRotation); }
    void setEulerAngles(const glm::vec3& deg) { setRotation(fromEuler(deg)); }
    void setLocalEulerAngles(const glm::vec3& deg) { setLocalRotation(fromEuler(deg)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void setForward(const glm::vec3& f);

    void translate(const glm::vec3& d, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDeg, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float angleDeg, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float angleDeg);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::mat4 localToWorldMatrix() const; // made on each call (kept transforms are smaller)
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Engine use: at most one watcher per transform, with data of its own. A move is reported
    // once; clearMoved() asks for the next one.
    // (A transform whose move is not reported is kept up to date, so that setting an already
    // moved parent need not walk its children again.)
    void setWatcher(TransformWatcher* watcher, void* data) {
        mWatcher = watcher;
        mWatchData = data;
        mMoveReported = false;
        update();
    }
    TransformWatcher* watcher() const { return mWatcher; }
    void* watchData() const { return mWatchData; }
    void clearMoved() {
        mMoveReported = false;
        update();
    }

    // The rotation that looks along `forward` with `up` as near to up as it can be.
    static glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    static glm::vec3 toEuler(const glm::quat& q);
    static glm::quat fromEuler(const glm::vec3& deg);

private:
    friend class SceneObject;
    friend class Scene;
    void markDirty();
    void update() const;
    void detachFromParent();

    SceneObject* mOwner;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1, 0, 0, 0};
    glm::vec3 mLocalScale{1.0f};

    TransformWatcher* mWatcher = nullptr;
    void* mWatchData = nullptr;
    bool mMoveReported = false;
    mutable bool mDirty = true;
    mutable glm::vec3 mWorldPosition{0.0f};
    mutable glm::quat mWorldRotation{1, 0, 0, 0};
    mutable glm::vec3 mWorldScale{1.0f};
};

} // namespace sl
