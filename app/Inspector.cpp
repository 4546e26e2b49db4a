#include "app/Inspector.h"

#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Describer.h"
#include "engine/scene/EventListBase.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <type_traits>

namespace {

// The GLSL the inspector's drawing is compiled as: the desktop's core profile, or WebGL 2's ES 3.00.
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

// Shows one component's described fields as editable widgets.
class WidgetDescriber : public sl::Describer {
public:
    void fieldRef(const char* name, sl::FieldRef ref, const sl::FieldRange& range) override {
        mRange = &range;
        std::visit([&](auto&& f) { show(name, f); }, ref);
        // An edit ends inside the range whatever the widget let through (typed text); a value is
        // never changed by merely being shown.
        if (ImGui::IsItemEdited() && sl::clampField(ref, range))
            sl::Log::write(std::string("inspector: ") + name + " was clamped to its range (" + range.text() + ")");
        if (range.bounded() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", range.text().c_str());
    }
    void operationRef(const char* name, const sl::OperationRef& op) override {
        if (op.arg == sl::ArgType::None) {
            if (ImGui::SmallButton(name)) op.invoke(op.callable, sl::Value{});
            ImGui::SameLine();
            return;
        }
        // Operations with an argument: a field for the argument (kept between frames) and a call.
        ImGui::NewLine();
        ImGui::PushID(name);
        std::string& text = argText()[name];
        ImGui::SetNextItemWidth(120);
        ImGui::InputText("##arg", &text);
        ImGui::SameLine();
        if (ImGui::SmallButton(name)) {
            sl::Value v;
            try {
                switch (op.arg) {
                case sl::ArgType::Bool: v = text == "true" || text == "1"; break;
                case sl::ArgType::Int: v = std::stoi(text); break;
                case sl::ArgType::Float: v = std::stof(text); break;
                default: v = text; break;
                }
                op.invoke(op.callable, v);
            } catch (const std::exception&) {
                sl::Log::write("inspector: '" + text + "' is not a " + sl::argTypeName(op.arg) + " for " + name);
            }
        }
        ImGui::PopID();
    }

private:
    const sl::FieldRange* mRange = nullptr;
    static std::map<std::string, std::string>& argText() {
        static std::map<std::string, std::string> m;
        return m;
    }
    void show(const char* n, bool* v) { ImGui::Checkbox(n, v); }
    // Drag bounds from the declared range (ImGui reads 0..0 as unbounded, so open ends are the
    // type's limits).
    int lowInt() const { return int(std::max(mRange->min, double(std::numeric_limits<int>::lowest()))); }
    int highInt() const { return int(std::min(mRange->max, double(std::numeric_limits<int>::max()))); }
    float low() const { return float(std::max(mRange->min, double(std::numeric_limits<float>::lowest()))); }
    float high() const { return float(std::min(mRange->max, double(std::numeric_limits<float>::max()))); }
    static constexpr ImGuiSliderFlags kClamp = ImGuiSliderFlags_AlwaysClamp;
    void show(const char* n, int* v) { ImGui::DragInt(n, v, 1.0f, lowInt(), highInt(), "%d", kClamp); }
    void show(const char* n, float* v) { ImGui::DragFloat(n, v, 0.01f, low(), high(), "%.3f", kClamp); }
    void show(const char* n, std::string* v) { ImGui::InputText(n, v); }
    void show(const char* n, glm::vec2* v) { ImGui::DragFloat2(n, &v->x, 0.01f, low(), high(), "%.3f", kClamp); }
    void show(const char* n, glm::vec3* v) { ImGui::DragFloat3(n, &v->x, 0.01f, low(), high(), "%.3f", kClamp); }
    void show(const char* n, glm::vec4* v) { ImGui::DragFloat4(n, &v->x, 0.01f, low(), high(), "%.3f", kClamp); }
    void show(const char* n, glm::quat* v) { ImGui::DragFloat4(n, &v->x, 0.01f); }
    void show(const char* n, sl::LayerMask* v) {
        ImGui::InputScalar(n, ImGuiDataType_U32, &v->bits, nullptr, nullptr, "%08X", ImGuiInputTextFlags_CharsHexadecimal);
    }
    void show(const char* n, sl::Color* v) { ImGui::ColorEdit4(n, &v->rgba.x); }
    void show(const char* n, std::vector<float>* v) { ImGui::Text("%s: %zu numbers", n, v->size()); }
    void show(const char* n, std::vector<int>* v) { ImGui::Text("%s: %zu whole numbers", n, v->size()); }
    void show(const char* n, std::vector<std::string>* v) {
        if (ImGui::TreeNode(n, "%s (%zu)", n, v->size())) {
            for (std::size_t i = 0; i < v->size(); ++i) ImGui::InputText(std::to_string(i).c_str(), &(*v)[i]);
            ImGui::TreePop();
        }
    }
    void show(const char* n, std::vector<glm::vec2>* v) { ImGui::Text("%s: %zu pairs", n, v->size()); }
    void show(const char* n, std::vector<glm::vec3>* v) { ImGui::Text("%s: %zu points", n, v->size()); }
    void show(const char* n, const sl::HandleField& h) {
        sl::Referenceable* r = h.handle->target();
        std::string what = "(none)";
        if (auto* o = dynamic_cast<sl::SceneObject*>(r)) what = o->path();
        else if (auto* c = dynamic_cast<sl::Component*>(r)) what = c->object().path() + ":" + c->typeName();
        ImGui::Text("%s: %s", n, what.c_str());
    }
    void show(const char* n, const sl::HandleListField& l) { ImGui::Text("%s: %zu references", n, l.size(l.list)); }
    void show(const char* n, const sl::EventField&) { ImGui::Text("%s: event", n); }
};

// Draws one object and, if its node is open, its children by recursion. A click changes selected,
// which is the inspector's own mSelected passed by reference.
void tree(sl::SceneObject& o, const void*& selected) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == &o) flags |= ImGuiTreeNodeFlags_Selected;
    // An object counts as inactive here when a parent is switched off too. The push and the pop
    // below test the same condition and must stay paired, or the colour stack gets out of balance.
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    // The object's address is the ID, so siblings with equal names open and close independently.
    const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name.c_str());
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // Asks about the last item drawn, so it has to come before the children are drawn.
    if (ImGui::IsItemClicked()) selected = &o;
    if (open) {
        for (sl::Transform* ch : o.transform().children()) tree(ch->object(), selected);
        ImGui::TreePop();
    }
}

// Compares addresses and never looks through selected, which may point to an object that no longer
// exists. The returned pointer comes from the live tree and can be used.
sl::SceneObject* findSelected(sl::SceneObject& o, const void* selected) {
    if (&o == selected) return &o;
    for (sl::Transform* ch : o.transform().children())
        if (sl::SceneObject* s = findSelected(ch->object(), selected)) return s;
    return nullptr;
}

void boxLines(sl::Renderer& r, glm::vec3 lo, glm::vec3 hi, glm::vec4 c) {
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 lies straight above corner i.
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                            {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    for (int i = 0; i < 4; ++i) {
        // Each pass draws a bottom edge, the top edge above it and an upright, twelve lines in
        // all. The remainder closes the ring: for i = 3 the edges are 3-0, 7-4 and 3-7.
        r.debugLine(p[i], p[(i + 1) % 4], c);
        r.debugLine(p[i + 4], p[(i + 1) % 4 + 4], c);
        r.debugLine(p[i], p[i + 4], c);
    }
}

} // namespace

bool Inspector::init(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    mReady = ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init(kGlslVersion);
    return mReady;
}

void Inspector::shutdown() {
    if (!mReady) return;
    // The backends go before the context they belong to. Clearing mReady makes a second call do
    // nothing.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    mReady = false;
}

bool Inspector::handleEvent(const SDL_Event& e) {
    if (!mReady) return false;
    // Events are passed on even while the overlay is hidden, so ImGui's view of held keys and
    // buttons is current when it is shown. A hidden overlay still never claims an event.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!mVisible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEWHEEL;
    const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // Mouse and keyboard are claimed separately: a click over the window is kept from the game,
    // while one beside it goes through unless ImGui is still using the mouse. Other event types
    // are never claimed.
    return (mouse && io.WantCaptureMouse) || (key && io.WantCaptureKeyboard);
}

void Inspector::addDebugDrawing(sl::Scene* scene, sl::Renderer& renderer) {
    if (!scene || !mVisible) return;
    if (physicsDebug) {
        std::vector<sl::Collider*> colliders;
        for (sl::SceneObject* root : scene->roots()) root->getComponentsInChildren<sl::Collider>(colliders);
        for (sl::Collider* c : colliders) {
            if (!c->isActiveAndEnabled()) continue;
            const sl::Bounds b = c->bounds();
            boxLines(renderer, b.min(), b.max(), c->isTrigger ? glm::vec4(1, 0.8f, 0.2f, 1) : glm::vec4(0.2f, 1, 0.3f, 1));
        }
    }
    if (navDebug) {
        const sl::NavigationSystem* nav = scene->findSystem<sl::NavigationSystem>();
        const sl::NavMesh* mesh = nav ? nav->navMesh() : nullptr;
        if (!mesh) return;
        mesh->edges(mNavEdges);
        const glm::vec3 lift(0, 0.05f, 0); // just above the surface it outlines
        for (std::size_t i = 0; i + 1 < mNavEdges.size(); i += 2)
            renderer.debugLine(mNavEdges[i] + lift, mNavEdges[i + 1] + lift, {0.2f, 0.6f, 1, 1});
    }
}

void Inspector::draw(sl::Scene* scene, float frameMs) {
    if (!mReady || !mVisible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMs, frameMs > 0 ? 1000.0f / frameMs : 0.0f);
    if (scene) {
        float scale = scene->time().timeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f)) scene->time().setTimeScale(scale);
    }
    ImGui::Checkbox("physics shapes", &physicsDebug);
    ImGui::SameLine();
    ImGui::Checkbox("navigation mesh", &navDebug);
    ImGui::Separator();
    if (!scene) {
        ImGui::Text("no level loaded");
    } else {
        ImGui::Text("%s: %zu objects", scene->name.c_str(), scene->objectCount());
        ImGui::BeginChild("tree", ImVec2(0, 220), true);
        for (sl::SceneObject* root : scene->roots()) tree(*root, mSelected);
        ImGui::EndChild();
        sl::SceneObject* sel = nullptr;
        for (sl::SceneObject* root : scene->roots())
            if ((sel = findSelected(*root, mSelected))) break;
        if (sel) {
            bool active = sel->activeSelf();
            if (ImGui::Checkbox(sel->path().c_str(), &active)) sel->setActive(active);
            ImGui::Text("tag %s, layer %d", sel->tag.c_str(), sel->layer());
            glm::vec3 p = sel->transform().localPosition();
            if (ImGui::DragFloat3("position", &p.x, 0.05f)) sel->transform().setLocalPosition(p);
            glm::vec3 e = sel->transform().localEulerAngles();
            if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) sel->transform().setLocalEulerAngles(e);
            for (auto& c : sel->components()) {
                if (c->destroyed()) continue;
                ImGui::PushID(c.get());
                if (ImGui::CollapsingHeader(c->typeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    bool enabled = c->enabled();
                    if (ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
                    WidgetDescriber d;
                    c->describe(d);
                    ImGui::NewLine();
                }
                ImGui::PopID();
            }
        } else {
            mSelected = nullptr;
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
