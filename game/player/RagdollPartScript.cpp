/*
 * Turns a body part's collisions into points on the StairDismount in mainScript and shows them as
 * a text at the part. Nothing happens without that script or the other object.
 */
#include "game/player/RagdollPartScript.h"

#include "game/player/StairDismount.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

void RagdollPartScript::onCollisionEnter(const sl::Collision& c) {
    StairDismount* main = mainScript.get();
    sl::SceneObject* other = c.gameObject.get();
    if (!main || !other) return;
    if (other->transform().root() == transform().root()) return; // the character hitting itself
    const int points = StairDismount::pointsFor(glm::length(c.relativeVelocity));
    // Soft contacts earn 0 and end here, without a log line or text.
    if (points == 0) return;
    sl::Log::write(object().name + " collided with " + other->name + ", giving score " + std::to_string(points));
    main->score += points;
    // The score already counts when no text template is set.
    if (sl::SceneObject* t = main->scoreTextTemplate.get()) {
        sl::SceneObject& text = scene().instantiate(*t);
        if (auto* mesh = text.getComponentInChildren<sl::TextMesh>()) mesh->text = std::to_string(points);
        text.transform().setPosition(transform().position());
        text.transform().translate(glm::vec3(0, 1, 0), sl::Space::Self);
    }
}

} // namespace game
