/*
 * Reads the list of shipped levels from JSON under strict rules and answers lookups by name or
 * index. load() gets the text through DataPaths and hands it to parse(), which does all the
 * checking. fileFor() asks the list first and then the levels folder, so a level can be found
 * without being listed.
 */
#include "engine/assets/BuildList.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/StrictJson.h"

#include <nlohmann/json.hpp>

namespace sl {

using nlohmann::json;

bool BuildList::load(std::string& error) {
    std::filesystem::path full;
    std::string text;
    if (!DataPaths::resolve("build.json", full, error) || !DataPaths::readFile(full, text, error)) {
        error = "build.json: " + error;
        return false;
    }
    return parse(text, "build.json", error);
}

bool BuildList::parse(const std::string& text, const std::string& label, std::string& error) {
    json j;
    if (!StrictJson::parse(text, j, error)) return error = label + ": " + error, false;
    if (!j.is_object()) return error = label + ": expected a JSON object", false;
    // Unknown keys are refused, so a misspelt key is reported instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "format" && it.key() != "scenes") return error = label + ": " + it.key() + ": unknown key", false;
    if (!j.contains("format") || j["format"] != 1) return error = label + ": format: expected 1", false;
    if (!j.contains("scenes") || !j["scenes"].is_array()) return error = label + ": scenes: expected an array", false;
    // Entries gather here and replace mEntries only after the last one passed, so an error leaves
    // the old list in place.
    std::vector<Entry> out;
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const json& e = j["scenes"][i];
        const std::string at = label + ": scenes[" + std::to_string(i) + "]: ";
        // With both keys present, a size of 2 means that there is no third key.
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string() || e.size() != 2)
            return error = at + "expected {\"name\":TEXT,\"file\":PATH}", false;
        Entry en{e["name"].get<std::string>(), e["file"].get<std::string>()};
        // Names must be unique because indexOf() returns the first match.
        for (const Entry& o : out)
            if (o.name == en.name) return error = at + "level name '" + en.name + "' appears twice", false;
        out.push_back(std::move(en));
    }
    mEntries = std::move(out);
    return true;
}

int BuildList::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].name == name) return int(i);
    return -1;
}

const BuildList::Entry* BuildList::at(int index) const {
    return index >= 0 && std::size_t(index) < mEntries.size() ? &mEntries[std::size_t(index)] : nullptr;
}

bool BuildList::fileFor(const std::string& name, std::string& file) const {
    if (int i = indexOf(name); i >= 0) {
        file = mEntries[std::size_t(i)].file;
        return true;
    }
    // Without separators and dots the name stays a single file name, so "../x" cannot step out of
    // levels/.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return false;
    std::filesystem::path full;
    std::string error;
    const std::string rel = "levels/" + name + ".json";
    std::error_code ec;
    // resolve() also accepts paths to files that do not exist, so existence is tested separately.
    if (DataPaths::resolve(rel, full, error) && std::filesystem::is_regular_file(full, ec)) {
        file = rel;
        return true;
    }
    return false;
}

} // namespace sl
