#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/UiDrawItem.h"

#include <glm/vec2.hpp>

#include <map>
#include <vector>

namespace sl {

class ActionButton;
class Canvas;
class Graphic;
class Scene;
class SceneObject;

// The UI service of a scene: pointer routing (in beginFrame, step 1 of the frame, from the
// pointer events of sl::Input) and the draw list for the renderer.
//
// Routing: each pointer (every touch id and the mouse, -1) is routed on its own. A press goes
// to the topmost graphic under it that is a raycast target (canvases by sortingOrder, then
// creation order; within a canvas, hierarchy order: parents below children, later siblings
// on top) with no canvas group above it that blocks raycasts. Its receiver is the nearest
// object from that graphic upward (up to the canvas) with an active behaviour; all the
// pointer's hooks go to the behaviours of that object: onPointerDown; onBeginDrag once the
// pointer has moved dragThreshold pixels from the press, then onDrag on each move; on release
// onPointerUp, onEndDrag if dragging, and onPointerClick when the release lands on the same
// receiver. A press that lands on a graphic without a receiver (a plain panel background) is
// eaten: nothing below gets it. A non-interactable control still receives the hooks and
// ignores them, so it eats the pointer too.
class UISystem : public SceneSystem {
public:
    explicit UISystem(Scene& scene) : mScene(scene) {}
    int order() const override { return -100; }
    void beginFrame() override;

    float dragThreshold = 5.0f; // screen pixels

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* raycast(glm::vec2 screen);
    // The object the pointer hooks would go to for a press at this point, or nullptr.
    SceneObject* receiverAt(glm::vec2 screen);
    // The object a pointer is pressed on, or nullptr.
    SceneObject* pressedObject(int pointerId) const;

    // Everything to draw this frame, in draw order. Rebuilt by each call.
    const std::vector<UiDrawItem>& buildDrawList();

    // The canvases that draw, bottom first (enabled, active, not inside another canvas).
    std::vector<Canvas*> rootCanvases() const;
    // Called by Canvas.
    void addCanvas(Canvas& c);
    // Called by ActionButton when it is enabled; polled after the pointers each frame.
    void addActionButton(ActionButton& b);

    // Keyboard and gamepad navigation of menus: while enabled, the arrow keys and the d-pad move
    // a focus frame between the interactable controls a press could reach (nearest in the
    // pressed direction), Return and the pad's A press the focused control as a tap on its
    // centre would, and left/right step a focused slider by a tenth of its range. Moving or
    // clicking the mouse hides the frame. The window enables it while it is not capturing the
    // mouse for play (menus, pause, panels); off by default (tests, the headless runner).
    // Tab walks down as the down arrow does, Space presses as Return does, and left/right step a
    // focused list through its choices.
    static void setKeyboardNavigation(bool enabled);
    static bool keyboardNavigation();
    // The focused control, or nullptr.
    SceneObject* focused() const { return mFocus.get(); }

private:
    struct Hit {
        Graphic* graphic;
        glm::vec4 rect;
    };
    struct PointerState {
        Handle<SceneObject> target;
        glm::vec2 press{0.0f}, last{0.0f};
        bool dragging = false;
    };
    void collect(std::vector<UiDrawItem>* draw, std::vector<Hit>* hits);
    void pointerDown(int id, glm::vec2 pos);
    void pointerMove(int id, glm::vec2 pos);
    void pointerUp(int id, glm::vec2 pos);
    void navigate();
    std::vector<SceneObject*> focusable();

    Scene& mScene;
    std::vector<Handle<Canvas>> mCanvases;
    std::vector<Handle<ActionButton>> mActionButtons;
    Handle<SceneObject> mFocus;
    glm::vec2 mLastMouse{0.0f};
    static bool sKeyboardNavigation;
    std::map<int, PointerState> mPointers;
    std::vector<UiDrawItem> mDraw;
    std::vector<Hit> mHits;
};

} // namespace sl
