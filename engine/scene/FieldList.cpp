#include "engine/scene/FieldList.h"

#include "engine/scene/Component.h"

namespace sl {

FieldList::FieldList(Component& c) { c.describe(*this); }

const FieldRef* FieldList::find(std::string_view name) const {
    for (const Entry& e : mEntries)
        if (name == e.name) return &e.ref;
    return nullptr;
}

void FieldList::fieldRef(const char* name, FieldRef ref) { mEntries.push_back({name, ref}); }

} // namespace sl
