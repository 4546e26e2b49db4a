#pragma once

#include "engine/scene/Behaviour.h"

#include <map>

namespace game {

class MeshSocket;

// The sockets of a character by id; a later socket with the same id replaces an earlier one.
class MeshSockets : public sl::Behaviour {
    SL_COMPONENT(MeshSockets)
public:
    enum SocketId : int { Spine = 0, RightHand = 1 };
    static const char* socketName(int id) { return id == Spine ? "Spine" : id == RightHand ? "RightHand" : "Unknown"; }

    std::map<int, sl::Handle<MeshSocket>> socketMap;

    void describe(sl::Describer& d) override;
    // The socket stored for id attaches t; nothing without one.
    void Attach(sl::Transform& t, int id);
    // Fills socketMap from the active sockets below (the first frame does it too).
    void collect();

protected:
    void start() override { collect(); }

private:
    bool mCollected = false;
};

} // namespace game
