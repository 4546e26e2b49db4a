/*
 * Collects a component's fields by passing itself to describe() as the visitor, then finds them by
 * linear scan.
 */
#include "engine/scene/FieldList.h"

#include "engine/scene/Component.h"

namespace sl {

FieldList::FieldList(Component& c) { c.describe(*this); }

const FieldRef* FieldList::find(std::string_view name) const {
    const Entry* e = entry(name);
    return e ? &e->ref : nullptr;
}

// Of duplicate names the first declared wins. A later fieldRef() may reallocate mEntries and
// invalidate the result.
const FieldList::Entry* FieldList::entry(std::string_view name) const {
    for (const Entry& e : mEntries)
        if (name == e.name) return &e;
    return nullptr;
}

void FieldList::fieldRef(const char* name, FieldRef ref, const FieldRange& range) { mEntries.push_back({name, ref, range}); }

} // namespace sl
