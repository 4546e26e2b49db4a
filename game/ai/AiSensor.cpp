#include "game/ai/AiSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace game {

void AiSensor::describe(sl::Describer& d) {
    d.field("distance", distance);
    d.field("angle", angle);
    d.field("height", height);
    d.field("meshColor", meshColor);
    d.field("scanFrequency", scanFrequency);
    d.field("occlussionLayers", occlussionLayers);
    d.field("layers", layers);
    d.field("objects", objects);
    d.field("count", count);
    d.field("scanInterval", scanInterval);
    d.field("scanTimer", scanTimer);
    d.field("scans", scans);
    d.op("Scan", [this] { Scan(); });
}

void AiSensor::start() {
    // A rate of 0 or less would never scan; treat it as one scan per frame at most.
    scanInterval = scanFrequency > 0 ? 1.0f / float(scanFrequency) : 0.0f;
}

void AiSensor::update() {
    scanTimer -= sl::Time::deltaTime();
    if (scanTimer < 0) {
        scanTimer += scanInterval;
        Scan();
    }
}

void AiSensor::Scan() {
    ++scans;
    count = sl::Physics::overlapSphere(transform().position(), distance, std::span<sl::Collider*>(colliders), layers,
                                       sl::QueryTriggers::Collide);
    objects.clear();
    for (int i = 0; i < count; ++i) {
        sl::SceneObject& o = colliders[i]->object();
        if (IsInsight(o)) objects.emplace_back(&o);
    }
    // The buffer's pointers are only good for this frame.
    std::fill(colliders.begin(), colliders.begin() + count, nullptr);
}

bool AiSensor::IsInsight(const sl::SceneObject& obj) const {
    const sl::Transform& t = const_cast<AiSensor*>(this)->transform();
    glm::vec3 origin = t.position();
    glm::vec3 dest = obj.transform().position();
    glm::vec3 direction = dest - origin;
    if (direction.y < 0 || direction.y > height) return false;
    direction.y = 0;
    glm::vec3 forward = t.forward();
    const float dl = glm::length(direction), fl = glm::length(forward);
    if (dl > 0 && fl > 0) {
        const float cosA = std::clamp(glm::dot(direction / dl, forward / fl), -1.0f, 1.0f);
        if (glm::degrees(std::acos(cosA)) > angle) return false;
    }
    origin.y += height / 2;
    dest.y = origin.y;
    if (glm::length(dest - origin) < 1e-6f) return true; // straight above: nothing in between
    return !sl::Physics::linecast(origin, dest, occlussionLayers);
}

const std::vector<sl::Handle<sl::SceneObject>>& AiSensor::Objects() {
    std::erase_if(objects, [](const sl::Handle<sl::SceneObject>& h) {
        const sl::SceneObject* o = h.get();
        return !o || o->destroyed();
    });
    return objects;
}

int AiSensor::Filter(std::span<sl::Handle<sl::SceneObject>> buffer, const std::string& layerName) {
    const int layer = sl::Layers::nameToLayer(layerName);
    int n = 0;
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
