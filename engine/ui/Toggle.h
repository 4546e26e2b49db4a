#pragma once

#include "engine/scene/EventList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace sl {

// An on/off control: a click flips isOn. onValueChanged is raised only when the value changes.
// graphic (the check mark) is enabled while on.
class Toggle : public Selectable {
    SL_COMPONENT(Toggle)
public:
    Handle<Graphic> graphic;
    EventList<bool> onValueChanged;

    void describe(Describer& d) override;
    bool isOn() const { return mIsOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(const PointerEvent& e) override;

protected:
    void awake() override { refresh(); }

private:
    void refresh();
    bool mIsOn = true;
};

} // namespace sl
