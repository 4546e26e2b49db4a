#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Moves a carried object between its three carry points (ground, hand, back) by switching the
// weights of a three-source parent constraint; animation events call hand() and back().
class mParent : public sl::Behaviour {
    SL_COMPONENT(mParent)
public:
    enum Mode : int { Idle = 0, Ground = 1, Hand = 2, Back = 3 };
    sl::Handle<sl::SceneObject> mParentCon;
    int m_Mode = Idle;

    void describe(sl::Describer& d) override;
    void hand() { m_Mode = Hand; }
    void back() { m_Mode = Back; }

protected:
    void start() override { m_Mode = Ground; }
    void update() override;
};

} // namespace game
