#pragma once

#include <string>
#include <vector>

namespace sl {

// The levels the game ships, by index: data/build.json
//   {"format":1, "scenes":[{"name":"MainMenu","file":"levels/MainMenu.json"}, ...]}
// Index 0 is the main menu, 1 the level selection, then the playable levels.
class BuildList {
public:
    struct Entry {
        std::string name;
        std::string file; // data-relative
    };

    // Reads data/build.json; false with `error` (and the list left as it was) on bad data.
    bool load(std::string& error);
    bool parse(const std::string& text, const std::string& label, std::string& error);

    const std::vector<Entry>& entries() const { return mEntries; }
    // -1 when no level has that name.
    int indexOf(const std::string& name) const;
    // nullptr when the index is out of range.
    const Entry* at(int index) const;
    // A level by name: the build list's entry, else data/levels/NAME.json when that file exists
    // (development and test levels). False when neither exists.
    bool fileFor(const std::string& name, std::string& file) const;

private:
    std::vector<Entry> mEntries;
};

} // namespace sl
