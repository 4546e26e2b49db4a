/*
 * Finds a character's socket by id and lets it attach an object. The map is filled by start or by
 * an earlier Attach, whichever comes first; an unknown id leaves the object where it was.
 */
#include "game/weapons/MeshSockets.h"

#include "game/weapons/MeshSocket.h"

namespace game {

void MeshSockets::describe(sl::Describer& d) {
    d.op("collect", [this] { collect(); });
}

void MeshSockets::collect() {
    mCollected = true;
    socketMap.clear();
    std::vector<MeshSocket*> sockets;
    object().getComponentsInChildren(sockets);
    for (MeshSocket* s : sockets)
        if (s->enabled()) socketMap[s->socketId] = s;
}

void MeshSockets::Attach(sl::Transform& t, int id) {
    if (!mCollected) collect();
    auto it = socketMap.find(id);
    if (it == socketMap.end()) return;
    if (MeshSocket* s = it->second.get()) s->Attach(t);
}

} // namespace game
