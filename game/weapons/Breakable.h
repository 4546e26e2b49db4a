#pragma once

namespace game {

// What a bullet needs of a breakable prop: the prop loses `damage` of strength per hit and
// shatters once it has none left. The prop behaviour implements it beside being a component.
class Breakable {
public:
    virtual ~Breakable() = default;
    virtual void SpawnFracture(float damage) = 0;
};

} // namespace game
