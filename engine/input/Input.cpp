/*
 * Keeps the process-wide input state that feeding calls change and game code reads. Key, button
 * and pointer changes gather as pending values and queued events until beginFrame latches them
 * into what the getters return, while pad axes, pad count and screen size take effect at once.
 * Key, pointer, button and pad axis changes are also passed to the feed listener as they are made.
 * Named axes live in one table indexed by id, where an override wins over the value computed from
 * keys, mouse or pad. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include "engine/input/InputActions.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace sl {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;

// Transitions of one digital input between two frames.
struct Digital {
    bool held = false, down = false, up = false;          // this frame
    // Written by the feeding calls. The two edge flags add up until the next latch, however many
    // changes come in between.
    bool pendingHeld = false, pendingDown = false, pendingUp = false;
    void set(bool d) {
        // A repeat of the current state makes no new edge, so a key that auto-repeats goes down
        // only once.
        if (pendingHeld == d) return;
        pendingHeld = d;
        (d ? pendingDown : pendingUp) = true;
    }
    // Clears the pending edges but keeps pendingHeld, because an input stays down until a call
    // releases it. A held key that is released and pressed again between two frames gives held,
    // down and up all true for one frame, then only held.
    void latch() {
        held = pendingHeld;
        down = pendingDown;
        up = pendingUp;
        pendingDown = pendingUp = false;
    }
};

constexpr int kPadButtons = static_cast<int>(PadButton::Count);
constexpr int kPadAxes = static_cast<int>(PadAxis::Count);

// One named axis. The engine's own come first, in the order of their fixed ids.
struct Axis {
    enum class Kind { Horizontal, Vertical, Jump, MoveX, MoveY, MouseX, MouseY, Other };
    std::string name;
    Kind kind = Kind::Other;
    std::optional<float> override;
    bool smoothed = false;  // eased toward its raw value each frame
    float value = 0.0f;     // the eased value
    bool reported = false;  // read while undefined (said once)
};

// The axes as a level starts: the three movement axes eased, nothing overridden.
void clearAxis(Axis& a) {
    a.override.reset();
    // An axis of kind Other loses its easing here. The next beginFrame that finds an override on
    // it turns easing on again.
    a.smoothed = a.kind == Axis::Kind::Horizontal || a.kind == Axis::Kind::Vertical || a.kind == Axis::Kind::Jump;
    a.value = 0.0f;
    a.reported = false;
}

// The position in this list is the axis's id, so the order must match kHorizontal (0) to kMouseY
// (6) in the header. An entry put in the middle would shift the fixed ids behind it.
std::vector<Axis> engineAxes() {
    using K = Axis::Kind;
    const std::pair<const char*, K> engine[] = {{"Horizontal", K::Horizontal}, {"Vertical", K::Vertical},
                                                {"Jump", K::Jump},             {"Move X", K::MoveX},
                                                {"Move Y", K::MoveY},          {"Mouse X", K::MouseX},
                                                {"Mouse Y", K::MouseY}};
    std::vector<Axis> axes;
    for (const auto& [name, kind] : engine) {
        axes.emplace_back();
        axes.back().name = name;
        axes.back().kind = kind;
    }
    for (Axis& a : axes) clearAxis(a);
    return axes;
}

struct State {
    std::array<Digital, kKeys> keys;
    std::array<Digital, kPadButtons> pad;
    // Clamped values as fed, not latched per frame. The dead zone is applied only when getPadAxis
    // reads a stick.
    std::array<float, kPadAxes> padAxes{};
    int padCount = 0;
    // The rumble request waiting to be taken; 0 seconds means there is none.
    float rumbleStrength = 0, rumbleSeconds = 0;
    std::array<Digital, kButtons> buttons;
    std::vector<Axis> axes = engineAxes();  // indexed by AxisId
    // Stays empty until axisId first runs, which then enters the engine's own names.
    std::map<std::string, int> axisIndex;    // name -> AxisId

    glm::vec2 mouse{0.0f}, pendingMouse{0.0f}, mouseDelta{0.0f};
    bool mousePresent = false;
    bool mouseLatched = false; // the mouse had a position at the last beginFrame

    // Also holds the touches that ended this frame, until the next beginFrame drops them.
    std::vector<Touch> touches;
    std::vector<PointerInput> queued;
    std::vector<PointerInput> frameEvents;
    std::set<int> pendingPressed; // pointers down once the queued events are applied

    glm::vec2 screen{1280.0f, 720.0f};
};

// Built on first use, so a call made while other files' static objects are being constructed still
// finds it ready.
State& st() {
    static State s;
    return s;
}

// Outside State: reset() forgets the frame's input, not which table the actions are in.
const InputActions* gActions = nullptr;

Input::FeedListener& feedListener() {
    static Input::FeedListener l;
    return l;
}

void tell(const InputFeed& f) {
    // Runs after the change has been stored. A listener that reads back sees a new pad axis value
    // at once, but keys and buttons still show the last latched frame.
    if (feedListener()) feedListener()(f);
}

void tellPointer(PointerInput::Type phase, int id, glm::vec2 pos) {
    InputFeed f;
    f.kind = InputFeed::Kind::Pointer;
    f.phase = phase;
    f.code = id;
    f.position = pos;
    tell(f);
}

bool finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Key 0 counts as invalid too, so it reads as not pressed and setKey refuses it.
bool keyValid(Key k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys; }

const Digital* key(Key k) { return keyValid(k) ? &st().keys[static_cast<int>(k)] : nullptr; }

// Has no range check, unlike key(), so pass only real keys.
float held(Key k) { return st().keys[static_cast<int>(k)].held ? 1.0f : 0.0f; }

// The raw value of an engine axis, or nullopt for another name.
std::optional<float> builtinRaw(Axis::Kind kind) {
    State& s = st();
    using K = Axis::Kind;
    switch (kind) {
    case K::Horizontal:
        // The max treats both keys of a side as one: D and RightArrow together still give 1, and D
        // with A gives 1 - 1 = 0.
        return std::clamp(std::max(held(Key::D), held(Key::RightArrow)) - std::max(held(Key::A), held(Key::LeftArrow)),
                          -1.0f, 1.0f);
    case K::Vertical:
        return std::clamp(std::max(held(Key::W), held(Key::UpArrow)) - std::max(held(Key::S), held(Key::DownArrow)),
                          -1.0f, 1.0f);
    case K::Jump: return held(Key::Space);
    case K::MoveX:
    // Either axis needs both components, because the length limit depends on the whole vector.
    case K::MoveY: {
        glm::vec2 m = gActions ? gActions->keyboardMove() : glm::vec2(0.0f);
        // Keys win whenever they give any movement. The stick is read only when they give exactly
        // zero, so the two never add up.
        if (m == glm::vec2(0.0f)) m = {Input::getPadAxis(PadAxis::LeftX), Input::getPadAxis(PadAxis::LeftY)};
        const float len = std::sqrt(m.x * m.x + m.y * m.y);
        // Keeps diagonals from being faster: (1, 1) has length 1.414 and becomes about (0.707,
        // 0.707). Shorter vectors are left alone, so a half-pushed stick stays at half.
        if (len > 1.0f) m /= len;
        return kind == K::MoveX ? m.x : m.y;
    }
    case K::MouseX: return s.mouseDelta.x * Input::kMouseAxisScale;
    case K::MouseY: return s.mouseDelta.y * Input::kMouseAxisScale;
    case K::Other: break;
    }
    return std::nullopt;
}

// An empty result means the axis is undefined, which getAxisRaw reports. The order matters: the
// override has to come first to replace an engine axis.
std::optional<float> rawValue(const Axis& a) {
    if (a.override) return a.override;
    if (auto v = builtinRaw(a.kind)) return v;
    if (a.smoothed) return 0.0f; // another axis whose override was cleared
    return std::nullopt;
}

// The pointer goes into a vector that axisId can grow, so don't keep it across a lookup by name.
Axis* axisAt(Input::AxisId id) {
    std::vector<Axis>& axes = st().axes;
    return id.index >= 0 && std::size_t(id.index) < axes.size() ? &axes[std::size_t(id.index)] : nullptr;
}

void reportUnknown(Axis& a) {
    // Limits a reader that asks every frame to one log line per axis, until reset() clears the
    // flag.
    if (a.reported) return;
    a.reported = true;
    Log::write("Input: axis \"" + a.name + "\" is not defined");
}

void queue(PointerInput::Type type, int id, glm::vec2 pos) { st().queued.push_back({type, id, pos}); }

void recordFrameEvent(const PointerInput& e) {
    auto& ev = st().frameEvents;
    if (e.type == PointerInput::Type::Move) {
        // Searches backwards for this pointer's latest event and skips those of others. Moves of
        // 1, 2 and 1 again become two events, with pointer 1's newest position in the first.
        for (auto it = ev.rbegin(); it != ev.rend(); ++it) {
            if (it->id != e.id) continue;
            if (it->type == PointerInput::Type::Move) {
                it->position = e.position;
                return;
            }
            // The latest event is a Down or an Up. Merging across it would put the move on the
            // wrong side of the press.
            break;
        }
    }
    ev.push_back(e);
}

// Skips finished touches because an id can come back within one frame: up and down again of finger
// 0 leaves an Ended entry and a Began entry, and later events belong to the second. The pointer is
// valid only until a touch is added.
Touch* findTouch(int id) {
    for (Touch& t : st().touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

} // namespace

// ---- reading ----

bool Input::getKey(Key k) { return key(k) && key(k)->held; }
bool Input::getKeyDown(Key k) { return key(k) && key(k)->down; }
bool Input::getKeyUp(Key k) { return key(k) && key(k)->up; }

Input::AxisId Input::axisId(const std::string& name) {
    if (name.empty()) return AxisId{};
    State& s = st();
    if (s.axisIndex.empty())
        for (std::size_t i = 0; i < s.axes.size(); ++i) s.axisIndex.emplace(s.axes[i].name, int(i));
    if (auto it = s.axisIndex.find(name); it != s.axisIndex.end()) return AxisId{it->second};
    // An unseen name is added for good, even if it was only read, and its entry survives reset().
    // That is what keeps ids stable.
    Axis a;
    a.name = name;
    clearAxis(a);
    s.axes.push_back(std::move(a));
    const int index = int(s.axes.size()) - 1;
    s.axisIndex.emplace(name, index);
    return AxisId{index};
}

float Input::getAxisRaw(AxisId id) {
    Axis* a = axisAt(id);
    if (!a) return 0.0f;
    if (auto v = rawValue(*a)) return *v;
    reportUnknown(*a);
    return 0.0f;
}

float Input::getAxis(AxisId id) {
    const Axis* a = axisAt(id);
    // The eased value changes only in beginFrame. An override set in mid-frame therefore shows in
    // getAxisRaw at once, but here from the next frame on.
    if (a && a->smoothed) return a->value;
    return getAxisRaw(id); // mouse axes and undefined names
}

float Input::getAxisRaw(const std::string& name) { return getAxisRaw(axisId(name)); }
float Input::getAxis(const std::string& name) { return getAxis(axisId(name)); }

int Input::touchCount() { return static_cast<int>(st().touches.size()); }

Touch Input::getTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return st().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return st().touches; }
glm::vec2 Input::mousePosition() { return st().mouse; }
bool Input::mousePresent() { return st().mousePresent; }

bool Input::getMouseButton(int b) { return b >= 0 && b < kButtons && st().buttons[b].held; }
bool Input::getMouseButtonDown(int b) { return b >= 0 && b < kButtons && st().buttons[b].down; }
bool Input::getMouseButtonUp(int b) { return b >= 0 && b < kButtons && st().buttons[b].up; }
glm::vec2 Input::screenSize() { return st().screen; }

bool Input::pointerPosition(int id, glm::vec2& out) {
    if (id == -1) {
        // Uses the latched button, so the mouse has no position in the frame it is released,
        // whereas a touch is still found in its Ended frame. When the result is false, out is left
        // unchanged.
        if (!st().buttons[0].held) return false;
        out = st().mouse;
        return true;
    }
    for (const Touch& t : st().touches)
        if (t.fingerId == id) {
            out = t.position;
            return true;
        }
    return false;
}

const std::vector<PointerInput>& Input::pointerEvents() { return st().frameEvents; }

// ---- feeding ----


void Input::beginFrame(float dt) {
    State& s = st();
    // With a dt of 0 the changes still latch, but the eased axes take no step.
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    for (Digital& k : s.keys) k.latch();
    // The trigger buttons come from the axes, since setPadButton refuses them, and must be set
    // before the latch below to count for this frame. Only the newest value is compared, so a pull
    // and release between two frames goes unseen. Exactly 0.5 is not pressed.
    s.pad[static_cast<int>(PadButton::LeftTrigger)].set(s.padAxes[static_cast<int>(PadAxis::TriggerLeft)] > 0.5f);
    s.pad[static_cast<int>(PadButton::RightTrigger)].set(s.padAxes[static_cast<int>(PadAxis::TriggerRight)] > 0.5f);
    for (Digital& b : s.pad) b.latch();

    // Touches: drop the ended ones, then apply the queued events in order.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Taken after the ended touches are gone and before new ones are appended. Indexes below
    // before thus mean the same touch throughout this call, even when the vector reallocates.
    std::vector<glm::vec2> start(s.touches.size());
    for (std::size_t i = 0; i < s.touches.size(); ++i) start[i] = s.touches[i].position;
    const std::size_t before = s.touches.size();
    std::vector<bool> moved(before, false);

    s.frameEvents.clear();
    for (const PointerInput& e : s.queued) {
        recordFrameEvent(e);
        // Mouse events are kept for pointerEvents() but never become touches.
        if (e.id < 0) continue;
        if (e.type == PointerInput::Type::Down) {
            s.touches.push_back(Touch{e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
            continue;
        }
        Touch* t = findTouch(e.id);
        if (!t) continue;
        t->position = e.position;
        // Turned into an index at once, because a later Down may reallocate the touches and leave
        // t dangling.
        const std::size_t i = static_cast<std::size_t>(t - s.touches.data());
        // An Up also brings the final position. A touch that goes down and up within one frame is
        // thus listed once, as Ended.
        if (e.type == PointerInput::Type::Up) t->phase = TouchPhase::Ended;
        else if (i < before) moved[i] = true;
    }
    s.queued.clear();
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        if (i >= before) continue; // began this frame: delta 0, phase Began (or Ended)
        // The net movement over the frame: a touch that goes from x 10 to 14 and back to 12
        // reports 2. One that returns to its start has delta 0 but is still Moved, thanks to the
        // moved flag.
        t.deltaPosition = t.position - start[i];
        if (t.phase != TouchPhase::Ended)
            t.phase = (moved[i] || t.deltaPosition != glm::vec2(0.0f)) ? TouchPhase::Moved : TouchPhase::Stationary;
    }

    // Mouse.
    for (Digital& b : s.buttons) b.latch();
    // The first position reported gives no movement; otherwise the view would jump by the distance
    // from (0, 0). The difference has to be taken before mouse and mouseLatched are updated below.
    s.mouseDelta = s.mouseLatched ? s.pendingMouse - s.mouse : glm::vec2(0.0f);
    s.mouse = s.pendingMouse;
    s.mouseLatched = s.mousePresent;

    // Smoothed axes: the movement axes, and every overridden one but the mouse's.
    const float step = kAxisRate * dt;
    for (Axis& a : s.axes) {
        // Easing stays on after the override is cleared, so the axis glides back to its raw value.
        // The mouse axes are left out because their value is one frame's movement, which easing
        // would smear over later frames.
        if (a.override && a.kind != Axis::Kind::MouseX && a.kind != Axis::Kind::MouseY) a.smoothed = true;
        if (!a.smoothed) continue;
        float& value = a.value;
        const float target = rawValue(a).value_or(0.0f);
        // At dt 0.1 the step is 0.3, so a value of -0.6 with target 1 goes to 0 and then to 0.3 in
        // the same frame.
        if (value != 0.0f && target != 0.0f && (value > 0) != (target > 0)) value = 0.0f; // reversal snaps
        // The min and max stop at the target: from 0.9 toward 1, a step of 0.3 gives 1, not 1.2.
        if (value < target) value = std::min(value + step, target);
        else if (value > target) value = std::max(value - step, target);
    }
}

void Input::setKey(Key k, bool down) {
    if (!keyValid(k)) {
        Log::write("Input: setKey with an invalid key");
        return;
    }
    Digital& d = st().keys[static_cast<int>(k)];
    // Checked here as well as in set(), so that the listener is not told about repeats.
    if (d.pendingHeld == down) return;
    d.set(down);
    InputFeed f;
    f.kind = InputFeed::Kind::Key;
    f.code = static_cast<int>(k);
    f.down = down;
    tell(f);
}

void Input::setAxisOverride(const std::string& name, std::optional<float> value) {
    State& s = st();
    if (name.empty()) {
        Log::write("Input: setAxisOverride with an empty axis name");
        return;
    }
    if (!value) {
        // A name that was never looked up cannot have an override, so clearing it adds no axis.
        if (auto it = s.axisIndex.find(name); it != s.axisIndex.end()) s.axes[std::size_t(it->second)].override.reset();
        return;
    }
    if (!std::isfinite(*value)) {
        Log::write("Input: rejected a non-finite override of axis \"" + name + "\"");
        return;
    }
    // axisId gives -1 only for an empty name, which was refused above, so the index is valid. An
    // unknown name gets its entry here.
    s.axes[std::size_t(axisId(name).index)].override = *value;
}

void Input::pointerDown(int id, glm::vec2 pos) {
    State& s = st();
    if (!finite(pos)) {
        Log::write("Input: rejected a pointer down at a non-finite position");
        return;
    }
    if (id < -1) {
        Log::write("Input: rejected pointer id " + std::to_string(id) + " (touches are >= 0, the mouse -1)");
        return;
    }
    // Comes before the check for a repeated down, so even an ignored press moves the mouse to its
    // position.
    if (id == -1) {
        s.pendingMouse = pos;
        s.mousePresent = true;
    }
    // The insert fails if the pointer is already down, which keeps each queued Down paired with at
    // most one Up.
    if (!s.pendingPressed.insert(id).second) return;
    if (id == -1) s.buttons[0].set(true);
    queue(PointerInput::Type::Down, id, pos);
    tellPointer(PointerInput::Type::Down, id, pos);
}

void Input::pointerMove(int id, glm::vec2 pos) {
    State& s = st();
    if (!finite(pos)) {
        Log::write("Input: rejected a pointer move to a non-finite position");
        return;
    }
    if (id == -1) {
        s.pendingMouse = pos;
        s.mousePresent = true;
    }
    if (!s.pendingPressed.count(id)) {
        // A hovering mouse makes no pointer event, but the listener hears of it because mouseDelta
        // and mousePosition() will change.
        if (id == -1) tellPointer(PointerInput::Type::Move, id, pos);
        return;
    }
    queue(PointerInput::Type::Move, id, pos);
    tellPointer(PointerInput::Type::Move, id, pos);
}

void Input::pointerUp(int id, glm::vec2 pos) {
    State& s = st();
    if (!finite(pos)) {
        Log::write("Input: rejected a pointer up at a non-finite position");
        return;
    }
    if (id == -1) {
        s.pendingMouse = pos;
        s.mousePresent = true;
    }
    // Nothing is erased when the pointer was not down, so a stray or second up makes no event.
    if (!s.pendingPressed.erase(id)) return;
    if (id == -1) s.buttons[0].set(false);
    queue(PointerInput::Type::Up, id, pos);
    tellPointer(PointerInput::Type::Up, id, pos);
}

void Input::setMouseButton(int button, bool down) {
    State& s = st();
    if (button < 0 || button >= kButtons) {
        Log::write("Input: mouse button " + std::to_string(button) + " is not tracked");
        return;
    }
    // Button 0 is the mouse pointer's press: the same as pointerDown/Up(-1) at the mouse. While
    // the window holds the mouse for looking it is only a button (Fire): a press where the
    // hidden cursor was left would otherwise land on the HUD, and on the look field it took
    // the field over from the look touch, so looking stopped after the first shot.
    if (button == 0 && !(gActions && gActions->mouseCaptured())) {
        // Uses the newest position fed, not the latched one, so the press lands where the cursor
        // is now.
        if (down) pointerDown(-1, s.pendingMouse);
        else pointerUp(-1, s.pendingMouse);
        return;
    }
    // Buttons 1 and 2 come here, and also button 0 while the mouse is captured, so the listener
    // can get code 0 from this path.
    if (s.buttons[button].pendingHeld == down) return;
    s.buttons[button].set(down);
    InputFeed f;
    f.kind = InputFeed::Kind::MouseButton;
    f.code = button;
    f.down = down;
    tell(f);
}

void Input::setScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::write("Input: rejected screen size " + std::to_string(w) + "x" + std::to_string(h));
        return;
    }
    st().screen = glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

void Input::useActions(const InputActions* actions) { gActions = actions; }

void Input::forgetActions(const InputActions* actions) {
    // Destroying a table that is no longer the current one must not detach the newer one that
    // replaced it.
    if (gActions == actions) gActions = nullptr;
}

void Input::reset() {
    const int pads = st().padCount; // controllers stay plugged in
    std::vector<Axis> axes = std::move(st().axes); // ids handed out stay valid
    std::map<std::string, int> axisIndex = std::move(st().axisIndex);
    // Also drops a waiting rumble and puts the screen size back to 1280x720. An input that is
    // physically still down reads as released until a feeding call presses it again.
    st() = State{};
    st().padCount = pads;
    // Clears overrides and eased values but keeps the entries and their order, on which the ids
    // depend.
    for (Axis& a : axes) clearAxis(a);
    st().axes = std::move(axes);
    st().axisIndex = std::move(axisIndex);
}

namespace {
const Digital* pad(PadButton b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtons ? &st().pad[i] : nullptr;
}
} // namespace

bool Input::getPadButton(PadButton b) { return pad(b) && pad(b)->held; }
bool Input::getPadButtonDown(PadButton b) { return pad(b) && pad(b)->down; }
bool Input::getPadButtonUp(PadButton b) { return pad(b) && pad(b)->up; }

float Input::getPadAxis(PadAxis a) {
    const int i = static_cast<int>(a);
    if (i < 0 || i >= kPadAxes) return 0.0f;
    const float v = st().padAxes[i];
    // Triggers have no dead zone, so even a slight pull reads above 0.
    if (a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight) return v;
    if (std::fabs(v) <= kStickDeadZone) return 0.0f;
    // Rescale so that the stick leaves the dead zone at 0 rather than jumping to 0.15.
    return std::copysign((std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

int Input::padCount() { return st().padCount; }

void Input::setPadButton(PadButton b, bool down) {
    const int i = static_cast<int>(b);
    // Triggers are refused because beginFrame derives their button state from the axis and would
    // overwrite anything set here.
    if (i < 0 || i >= kPadButtons || b == PadButton::LeftTrigger || b == PadButton::RightTrigger) return;
    if (st().pad[i].pendingHeld == down) return;
    st().pad[i].set(down);
    InputFeed f;
    f.kind = InputFeed::Kind::PadButton;
    f.code = i;
    f.down = down;
    tell(f);
}

void Input::setPadAxis(PadAxis a, float value) {
    const int i = static_cast<int>(a);
    // NaN has to be stopped here, since clamp would let it through into the stored state.
    if (i < 0 || i >= kPadAxes || !std::isfinite(value)) return;
    const bool trigger = a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
    const float v = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // Compared after clamping, so a stick fed 1.2 while it stands at 1 counts as no change.
    if (st().padAxes[i] == v) return;
    st().padAxes[i] = v;
    InputFeed f;
    f.kind = InputFeed::Kind::PadAxis;
    f.code = i;
    f.value = v;
    tell(f);
}

void Input::setPadCount(int count) {
    State& s = st();
    s.padCount = std::max(0, count);
    if (s.padCount == 0) { // the last pad left: release everything it held
        // Going through the setters gives held buttons an up edge in the next frame and tells the
        // listener. The triggers are skipped by this loop and released by the axis loop below.
        for (int b = 0; b < kPadButtons; ++b) setPadButton(static_cast<PadButton>(b), false);
        for (int a = 0; a < kPadAxes; ++a) setPadAxis(static_cast<PadAxis>(a), 0.0f);
    }
}

void Input::setFeedListener(FeedListener listener) { feedListener() = std::move(listener); }

void Input::rumble(float strength, float seconds) {
    if (!std::isfinite(strength) || !std::isfinite(seconds) || seconds <= 0) return;
    State& s = st();
    // Requests made before the source takes them merge into the strongest and the longest: 0.3 for
    // 1 s and 0.8 for 0.2 s become 0.8 for 1 s. Length is capped at 2 s.
    s.rumbleStrength = std::max(s.rumbleStrength, std::clamp(strength, 0.0f, 1.0f));
    s.rumbleSeconds = std::max(s.rumbleSeconds, std::min(seconds, 2.0f));
}

bool Input::takeRumble(float& strength, float& seconds) {
    State& s = st();
    // Without a request the two outputs keep what the caller had in them.
    if (s.rumbleSeconds <= 0) return false;
    strength = s.rumbleStrength;
    seconds = s.rumbleSeconds;
    // Cleared so that one request is played once, and so that the next one is not merged with it.
    s.rumbleStrength = s.rumbleSeconds = 0;
    return true;
}

} // namespace sl
