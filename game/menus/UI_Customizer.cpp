/*
 * Collects the UI_Drag controls below this object at start and passes reset, load and save on to
 * them. Values travel through the preference store, which lets separate customisers agree on a
 * layout without knowing each other. While a control is selected, every update pushes the slider
 * values into it, so the sliders must already hold that control's own values when it is chosen.
 */
#include "game/menus/UI_Customizer.h"

#include "game/core/StoredSettings.h"
#include "game/menus/UI_Drag.h"

#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace game {

void UI_Customizer::describe(sl::Describer& d) {
    d.field("Size", Size);
    d.field("SizeText", SizeText);
    d.field("Transparency", Transparency);
    d.field("TranspText", TranspText);
    d.field("Selectbutton", Selectbutton);
    d.field("Buttons", Buttons);
    d.op("ResetData", [this] { ResetData(); });
    d.op("LoadData", [this] { LoadData(); });
    d.op("SaveData", [this] { SaveData(); });
}

std::string UI_Customizer::percent(float value) {
    const float v = value * 100.0f;
    // NaN and infinity read as "0%", because converting either to an integer is undefined.
    const double whole = std::isfinite(v) ? std::trunc(double(v)) : 0.0;
    return std::to_string((long long)whole) + "%";
}

void UI_Customizer::start() {
    std::vector<UI_Drag*> all;
    object().getComponentsInChildren(all, true);
    Buttons.clear();
    for (UI_Drag* d : all) Buttons.emplace_back(d);
    // Must come before LoadData: on a first run it fills the store, and missing keys would load as
    // size 0.
    ResetData();
    LoadData();
}

void UI_Customizer::update() {
    if (SizeText && Size) SizeText->text = percent(Size->value());
    if (TranspText && Transparency) TranspText->text = percent(Transparency->value());
    // A missing slider hands the control its own current value back, leaving that property as it
    // is.
    if (UI_Drag* sel = Selectbutton.get())
        sel->SetSizeandTransparency(Size ? Size->value() : sel->sizeScale(), Transparency ? Transparency->value() : sel->alpha());
}

void UI_Customizer::ResetData() {
    for (const sl::Handle<UI_Drag>& b : Buttons)
        if (UI_Drag* d = b.get()) d->ResetUI();
    // First run only: stores the defaults just applied. On later runs a reset changes the screen
    // alone until SaveData is called.
    if (scene().prefs().getInt(StoredSettings::kHudStored) != 1) {
        scene().prefs().setInt(StoredSettings::kHudStored, 1);
        SaveData();
    }
}

void UI_Customizer::LoadData() {
    for (const sl::Handle<UI_Drag>& b : Buttons)
        if (UI_Drag* d = b.get()) d->LoadUI();
}

void UI_Customizer::SaveData() {
    // All controls are written before anything is loaded, so no customiser reads a half-saved
    // layout.
    for (const sl::Handle<UI_Drag>& b : Buttons)
        if (UI_Drag* d = b.get()) d->SaveData();
    LoadData();
    // The player saved to see the layout in play: every other customiser of the level (the live
    // HUD's among them) loads it now rather than at the next level start.
    std::vector<UI_Customizer*> others;
    for (sl::SceneObject* root : scene().roots()) {
        std::vector<UI_Customizer*> found;
        root->getComponentsInChildren(found, true);
        others.insert(others.end(), found.begin(), found.end());
    }
    for (UI_Customizer* c : others)
        if (c != this) c->LoadData();
}

void UI_Customizer::SetButtonData(float size, float trans) {
    if (sl::Slider* s = Size.get()) s->setValue(size);
    if (sl::Slider* t = Transparency.get()) t->setValue(trans);
}

} // namespace game
