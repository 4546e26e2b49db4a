/*
 * Maps layer numbers to names through one table of 32 strings, filled with the built-in names on
 * first use. Lookups by name scan the table, and masks are built from those lookups.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace sl {

namespace {
void setDefaults(std::array<std::string, Layers::kCount>& a) {
    for (auto& n : a) n.clear();
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
}
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        setDefaults(a);
        return a;
    }();
    return n;
}
} // namespace

int Layers::nameToLayer(const std::string& name) {
    // Unnamed layers are stored as empty strings, so without this check an empty name would match
    // the first of them, layer 3 by default.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return names()[layer];
}

void Layers::setName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) names()[layer] = name;
}

LayerMask Layers::getMask(std::initializer_list<const char*> list) {
    LayerMask m;
    for (const char* n : list) {
        int l = nameToLayer(n);
        if (l >= 0) m.bits |= 1u << l;
    }
    return m;
}

void Layers::resetToDefaults() { setDefaults(names()); }

} // namespace sl
