#include "app/PlayRecorder.h"

#include "app/OutputPath.h"
#include "app/WatchPath.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/SceneManager.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace app {

namespace {

// "at" of frame F: F x dt cut (not rounded) to four decimals, so that it is never later than the
// runner's F x dt and, with dt well over 0.0001 s, never as early as frame F - 1.
std::string atText(long frame, double dt) {
    const double t = std::floor(double(frame) * dt * 10000.0) / 10000.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", t);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

void appendPos(std::string& s, glm::vec2 p) {
    s += '[';
    sl::FieldJson::appendFloat(s, p.x);
    s += ',';
    sl::FieldJson::appendFloat(s, p.y);
    s += ']';
}

} // namespace

PlayRecorder::PlayRecorder(Settings settings) : mSettings(std::move(settings)) {
    assert(mSettings.dt >= 0.001 && mSettings.trackEvery >= 1 && mSettings.width > 0 && mSettings.height > 0);
}

PlayRecorder::~PlayRecorder() { stop(); }

void PlayRecorder::start() {
    mListening = true;
    sl::Input::setFeedListener([this](const sl::InputFeed& f) { feed(f); });
}

void PlayRecorder::stop() {
    if (!mListening) return;
    mListening = false;
    sl::Input::setFeedListener({});
}

void PlayRecorder::feed(const sl::InputFeed& f) {
    // Moves of one pointer (and values of one pad axis) between two frames count only by the
    // last of them, as Input merges them; the script stays short.
    if (!mEvents.empty()) {
        Event& last = mEvents.back();
        if (last.frame == mFrame && !last.capture && last.feed.kind == f.kind && last.feed.code == f.code &&
            ((f.kind == sl::InputFeed::Kind::Pointer && f.phase == sl::PointerInput::Type::Move &&
              last.feed.phase == sl::PointerInput::Type::Move) ||
             f.kind == sl::InputFeed::Kind::PadAxis)) {
            last.feed = f;
            return;
        }
    }
    mEvents.push_back(Event{mFrame, f, false});
}

void PlayRecorder::mouseCaptured(bool captured) {
    if (!mListening) return;
    Event e;
    e.frame = mFrame;
    e.capture = true;
    e.feed.down = captured;
    mEvents.push_back(e);
}

void PlayRecorder::endFrame(const sl::SceneManager& scenes) {
    if (!mListening) return;
    if (mTracking && mFrame % mSettings.trackEvery == 0) {
        WatchPath p;
        std::string error;
        bool ok = WatchPath::parse(mSettings.trackPath, p, error);
        std::string text;
        if (ok) {
            text = p.read(scenes.currentScene(), scenes.currentName());
            const nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
            ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        }
        if (ok) mTrack.push_back(text);
        else mTracking = false;
    }
    ++mFrame;
}

std::string PlayRecorder::scriptText() const {
    std::string s = "{\"frames\":" + std::to_string(frames()) + ",\"screen\":[" + std::to_string(mSettings.width) + "," +
                    std::to_string(mSettings.height) + "],\n\"events\":[";
    bool first = true;
    for (const Event& e : mEvents) {
        s += first ? "\n {" : ",\n {";
        first = false;
        s += "\"at\":" + atText(e.frame, mSettings.dt) + ",";
        const sl::InputFeed& f = e.feed;
        if (e.capture) {
            s += std::string("\"capture\":") + (f.down ? "true" : "false");
        } else {
            switch (f.kind) {
            case sl::InputFeed::Kind::Key:
                s += "\"key\":";
                sl::FieldJson::appendString(s, sl::keyName(sl::Key(f.code)));
                s += std::string(",\"down\":") + (f.down ? "true" : "false");
                break;
            case sl::InputFeed::Kind::Pointer:
                s += std::string("\"pointer\":\"") +
                     (f.phase == sl::PointerInput::Type::Down ? "down" : f.phase == sl::PointerInput::Type::Move ? "move" : "up") +
                     "\",\"id\":" + (f.code < 0 ? std::string("\"mouse\"") : std::to_string(f.code)) + ",\"pos\":";
                appendPos(s, f.position);
                break;
            case sl::InputFeed::Kind::MouseButton:
                s += std::string("\"button\":\"") + (f.code == 1 ? "right" : f.code == 2 ? "middle" : "left") +
                     "\",\"down\":" + (f.down ? "true" : "false");
                break;
            case sl::InputFeed::Kind::PadButton:
                s += "\"pad\":";
                sl::FieldJson::appendString(s, sl::padButtonName(sl::PadButton(f.code)));
                s += std::string(",\"down\":") + (f.down ? "true" : "false");
                break;
            case sl::InputFeed::Kind::PadAxis:
                s += "\"padAxis\":";
                sl::FieldJson::appendString(s, sl::padAxisName(sl::PadAxis(f.code)));
                s += ",\"value\":";
                sl::FieldJson::appendFloat(s, f.value);
                break;
            }
        }
        s += "}";
    }
    s += "\n],\n\"track\":{\"path\":";
    sl::FieldJson::appendString(s, mSettings.trackPath);
    s += ",\"every\":" + std::to_string(mSettings.trackEvery) + ",\"tolerance\":";
    sl::FieldJson::appendFloat(s, float(mSettings.tolerance));
    s += ",\"positions\":[";
    for (std::size_t i = 0; i < mTrack.size(); ++i) {
        if (i) s += i % 4 ? "," : ",\n  ";
        s += mTrack[i];
    }
    return s + "]}}\n";
}

bool PlayRecorder::write(const std::string& path, std::string& error) const {
    return OutputPath::writeAtomically(path, scriptText(), error);
}

bool PlayRecorder::writeProgress(const std::string& path, std::string& error) const {
    return OutputPath::writeAtomically(OutputPath::temporaryFor(path), scriptText(), error, false);
}

} // namespace app
