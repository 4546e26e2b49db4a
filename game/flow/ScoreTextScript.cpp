#include "game/flow/ScoreTextScript.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace game {

void ScoreTextScript::describe(sl::Describer& d) {
    d.field("fadeTime", fadeTime, {0.001, 60, "s"});
    d.field("startTime", startTime, {0, 1e9, "s"});
}

void ScoreTextScript::start() {
    startTime = scene().time().time();
    mText = getComponent<sl::TextMesh>();
}

void ScoreTextScript::update() {
    transform().translate(glm::vec3(0, scene().time().deltaTime(), 0));
    const float alpha = 1.0f - (scene().time().time() - startTime) / fadeTime;
    if (sl::TextMesh* text = mText.get()) text->color.rgba = glm::vec4(1, 1, 1, alpha);
    // A fade time of 0 gives -inf or NaN; either way the text is done.
    if (!(alpha > 0.0f)) scene().destroy(object());
}

} // namespace game
