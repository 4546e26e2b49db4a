/*
 * Lists what the enemy can see, on a timer. A scan gathers colliders with a sphere query, then
 * tests each one's object for height, angle and a clear line, and keeps those that pass as
 * handles. Between scans, Filter answers from that list by layer, so its answer can be as old as
 * the last scan.
 */
#include "game/ai/AiSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace game {

void AiSensor::describe(sl::Describer& d) {
    d.field("distance", distance, {0, 10000, "m"});
    d.field("angle", angle, {0, 180, "deg"});
    d.field("height", height, {0, 10000, "m"});
    d.field("meshColor", meshColor);
    d.field("scanFrequency", scanFrequency, {1, 240, "1/s"});
    d.field("occlussionLayers", occlussionLayers);
    d.field("layers", layers);
    d.field("objects", objects);
    d.field("count", count, {0, 1000000});
    d.field("scanInterval", scanInterval, {0, 60, "s"});
    d.field("scanTimer", scanTimer, {-60, 60, "s"});
    d.field("scans", scans, {0, 2147483647});
    d.op("Scan", [this] { Scan(); });
}

void AiSensor::start() {
    // A rate of 0 or less would never scan; treat it as one scan per frame at most.
    scanInterval = scanFrequency > 0 ? 1.0f / float(scanFrequency) : 0.0f;
}

void AiSensor::update() {
    scanTimer -= scene().time().deltaTime();
    if (scanTimer < 0) {
        // Adding the interval instead of resetting keeps the overshoot: at 30 scans per second, a
        // timer at -0.01 becomes about 0.023, not 0.033. At most one scan runs per frame.
        scanTimer += scanInterval;
        Scan();
    }
}

void AiSensor::Scan() {
    ++scans;
    const View v = view();
    count = sl::Physics::overlapSphere(scene(), v.origin, distance, std::span<sl::Collider*>(colliders), layers,
                                       sl::QueryTriggers::Collide);
    objects.clear();
    objects.reserve(colliders.size()); // once: a scan that sees more than the last one allocates nothing
    for (int i = 0; i < count; ++i) {
        sl::SceneObject& o = colliders[i]->object();
        // There is no check for duplicates: an object is listed once for each of its colliders
        // that the query returned.
        if (insight(v, o)) objects.emplace_back(&o);
    }
    // The buffer's pointers are only good for this frame.
    std::fill(colliders.begin(), colliders.begin() + count, nullptr);
}

AiSensor::View AiSensor::view() const {
    const sl::Transform& t = const_cast<AiSensor*>(this)->transform();
    View v;
    v.origin = t.position();
    const glm::vec3 f = t.forward();
    const float fl = glm::length(f);
    // A zero forward cannot be normalised; it stays zero, and insight then skips the angle test.
    v.forward = fl > 0 ? f / fl : glm::vec3(0.0f);
    // angle > limit exactly when cos(angle) < cos(limit), for limits in 0..180 degrees
    v.cosAngle = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
    return v;
}

bool AiSensor::IsInsight(const sl::SceneObject& obj) const { return insight(view(), obj); }

bool AiSensor::insight(const View& v, const sl::SceneObject& obj) const {
    glm::vec3 origin = v.origin;
    glm::vec3 dest = obj.transform().position();
    glm::vec3 direction = dest - origin;
    // Judged by the object's position alone, not its extent: with the pivot at y = 1 and height 2,
    // positions from y = 1 to 3 pass.
    if (direction.y < 0 || direction.y > height) return false;
    direction.y = 0;
    const float dl = glm::length(direction);
    if (dl > 0 && glm::dot(v.forward, v.forward) > 0) {
        // Comparing cosines saves an acos per object. With angle 10 the limit is about 0.985: an
        // object 5 degrees off gives 0.996 and passes, one 20 degrees off gives 0.940 and fails.
        const float cosA = glm::dot(direction / dl, v.forward);
        if (cosA < v.cosAngle - 1e-6f) return false; // an object right on the edge counts as inside
    }
    origin.y += height / 2;
    // Both ends lie at mid-height, so the line is level whatever the object's own height.
    dest.y = origin.y;
    if (glm::length(dest - origin) < 1e-6f) return true; // straight above: nothing in between
    return !sl::Physics::linecast(scene(), origin, dest, occlussionLayers);
}

const std::vector<sl::Handle<sl::SceneObject>>& AiSensor::Objects() {
    // Objects can go away between scans. Removing dead handles here is what lets Filter
    // dereference each one without a check.
    std::erase_if(objects, [](const sl::Handle<sl::SceneObject>& h) {
        const sl::SceneObject* o = h.get();
        return !o || o->destroyed();
    });
    return objects;
}

int AiSensor::Filter(std::span<sl::Handle<sl::SceneObject>> buffer, const std::string& layerName) {
    return Filter(buffer, sl::Layers::nameToLayer(layerName));
}

int AiSensor::Filter(std::span<sl::Handle<sl::SceneObject>> buffer, int layer) {
    int n = 0;
    // The loop writes an entry before it compares the count with the size, so an empty buffer has
    // to be turned away here.
    if (buffer.empty()) return 0;
    for (const auto& h : Objects()) {
        if (h->layer() == layer) {
            buffer[n] = h;
            if (++n == int(buffer.size())) break;
        }
    }
    return n;
}

} // namespace game
