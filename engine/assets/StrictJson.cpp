#include "engine/assets/StrictJson.h"

#include <unordered_set>
#include <vector>

namespace sl {

using nlohmann::json;

namespace {

// Builds the document from the parser's events. Each open object keeps the set of its keys, so
// a duplicate is found when its key is read and every value is placed once: the whole parse is
// linear in the text. (The library's callback parser rescans the parent container at the end of
// every child object, which made a long array of objects quadratic.)
class DomBuilder : public nlohmann::json_sax<json> {
public:
    DomBuilder(json& root, int maxDepth) : mRoot(root), mMaxDepth(maxDepth) {}

    std::string problem;

    bool null() override { return place(json(nullptr)); }
    bool boolean(bool v) override { return place(json(v)); }
    bool number_integer(number_integer_t v) override { return place(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return place(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return place(json(v)); }
    bool string(string_t& v) override { return place(json(std::move(v))); }
    bool binary(binary_t& v) override { return place(json::binary(std::move(v))); }

    bool start_object(std::size_t) override {
        json* o = open(json::object());
        if (!o) return false;
        mKeys.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (!mKeys.back().insert(k).second) return fail("duplicate key '" + k + "'");
        mPendingKey = std::move(k);
        return true;
    }
    bool end_object() override {
        mKeys.pop_back();
        mStack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(json::array()) != nullptr; }
    bool end_array() override {
        mStack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (problem.empty()) {
            const std::string what = e.what();
            const auto p = what.find("] ");
            problem = p == std::string::npos ? what : what.substr(p + 2);
        }
        return false;
    }

private:
    bool fail(std::string why) {
        if (problem.empty()) problem = std::move(why);
        return false;
    }
    bool tooDeep() {
        if (int(mStack.size()) <= mMaxDepth) return false;
        fail("nested deeper than " + std::to_string(mMaxDepth) + " levels");
        return true;
    }
    // Puts `v` where the parser is (the root, the end of the open array, or the open object
    // under the last key) and returns where it went.
    json* put(json&& v) {
        if (mStack.empty()) {
            mRoot = std::move(v);
            return &mRoot;
        }
        json& parent = *mStack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[mPendingKey];
        slot = std::move(v);
        return &slot;
    }
    bool place(json&& v) {
        if (tooDeep()) return false;
        put(std::move(v));
        return true;
    }
    json* open(json&& v) {
        if (tooDeep()) return nullptr;
        json* where = put(std::move(v));
        mStack.push_back(where);
        return where;
    }

    json& mRoot;
    int mMaxDepth;
    std::vector<json*> mStack;
    std::vector<std::unordered_set<std::string>> mKeys;
    std::string mPendingKey;
};

} // namespace

bool StrictJson::parse(const std::string& text, json& out, std::string& error, int maxDepth) {
    json j;
    DomBuilder builder(j, maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        // Only running out of memory ends here; the parser reports malformed text by event.
        builder.problem = e.what();
    }
    if (!ok || !builder.problem.empty()) {
        error = "malformed JSON: " + (builder.problem.empty() ? std::string("cannot parse") : builder.problem);
        return false;
    }
    out = std::move(j);
    return true;
}

} // namespace sl
