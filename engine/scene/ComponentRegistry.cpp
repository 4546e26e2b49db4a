/*
 * Maps type names to factories in a sorted map, so names() comes out in alphabetical order.
 */
#include "engine/scene/ComponentRegistry.h"

namespace sl {

namespace {
// Built on first use, so it exists even for registrations made during static initialisation.
std::map<std::string, ComponentRegistry::Factory>& table() {
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
} // namespace

// Adding a name again replaces its factory.
void ComponentRegistry::addFactory(const std::string& name, Factory f) { table()[name] = f; }

ComponentRegistry::Factory ComponentRegistry::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> n;
    for (auto& [k, v] : table()) n.push_back(k);
    return n;
}

} // namespace sl
