/*
 * Interns names: an id is the name's index in a vector that only grows, and a map leads back from
 * name to id.
 */
#include "engine/render/ShaderProperty.h"

#include <unordered_map>
#include <vector>

namespace sl {

namespace {
struct Table {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

int ShaderProperty::toId(const std::string& name) {
    Table& t = table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    // Taken before the push, so the first name gets 0 and ids match indices.
    const int id = int(t.names.size());
    t.names.push_back(name);
    t.ids.emplace(name, id);
    return id;
}

const std::string& ShaderProperty::nameOf(int id) {
    static const std::string none;
    const Table& t = table();
    return id >= 0 && id < int(t.names.size()) ? t.names[std::size_t(id)] : none;
}

} // namespace sl
