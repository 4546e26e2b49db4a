#pragma once

#include "engine/scene/Describer.h"

#include <string_view>
#include <vector>

namespace sl {

class Component;

// The fields one component describes, in the order describe() declares them, found by name.
// This is the one collector behind the level loader, template copies and the runner's paths.
// The references point into the component: use the list only while the component lives.
class FieldList : public Describer {
public:
    struct Entry {
        const char* name;
        FieldRef ref;
        FieldRange range;
    };

    FieldList() = default;
    explicit FieldList(Component& c);

    const std::vector<Entry>& entries() const { return mEntries; }
    // The field called `name`, or nullptr.
    const FieldRef* find(std::string_view name) const;
    // The whole declaration of the field called `name` (its range too), or nullptr.
    const Entry* entry(std::string_view name) const;

    void fieldRef(const char* name, FieldRef ref, const FieldRange& range) override;

private:
    std::vector<Entry> mEntries;
};

} // namespace sl
