#include "explore/AtlasFiles.h"

#include "image/AtomicFile.h"
#include "image/Png.h"
#include "mesh/JsonString.h"
#include "runner/Json.h"
#include "runner/SnapshotStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace explore {

namespace fs = std::filesystem;

namespace {

constexpr int atlasVersion = 1;
constexpr const char hexDigits[] = "0123456789abcdef";

std::string hexOf(const frame::Frame& frame) {
    std::string text;
    text.reserve(frame.size() * 2);
    for (uint8_t byte : frame) {
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 15];
    }
    return text;
}

bool frameOf(const std::string& hex, frame::Frame& frame) {
    if (hex.size() != frame.size() * 2) return false;
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto digit = [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= '0' && c <= '9' ? c - '0' : -1; };
        const int high = digit(hex[2 * i]), low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        frame[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

std::string flag(bool on) { return on ? "true" : "false"; }

std::string queriesJson(const Queries& q) {
    const char* screens[] = {"home", "splash", "preview"};
    std::ostringstream out;
    out << "{\"screen\": \"" << screens[q.screen] << "\", \"page\": " << mesh::jsonString(Simulator::pageName(q.page))
        << ", \"lock-phase\": " << q.lockPhase << ", \"menu-clicks\": " << q.menuClicks
        << ", \"quick-tx\": " << q.quickTx << ", \"inbox\": " << q.inbox << ", \"sound\": " << flag(q.sound)
        << ", \"luxembourg\": " << flag(q.luxembourg) << ", \"animations\": " << flag(q.animations) << "}";
    return out.str();
}

std::string stringList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + mesh::jsonString(items[i]);
    return text + "]";
}

// The indentation of the start file's step items, for the path's steps that follow them.
std::string stepIndent(const std::string& text) {
    std::smatch found;
    static const std::regex item(R"(\nsteps:[^\n]*\n(?:[ \t]*(?:#[^\n]*)?\n)*([ ]*)- )");
    if (std::regex_search(text, found, item)) return found[1].str();
    return "  ";
}

// A screen's file name as the atlas writes it ("000-home"): a name, never a path.
bool isScreenFile(const std::string& file) {
    static const std::regex name(R"([0-9]{3,}-[a-z0-9-]*)");
    return std::regex_match(file, name);
}

// Screens of an earlier atlas: NNN-name.yaml and NNN-name.snapshots (and what a killed write left of
// one of them).
bool isScreenEntry(const fs::path& path) {
    static const std::regex name(R"([0-9]{3,}-[a-z0-9-]*(\.yaml|\.snapshots)(\.tmp-[A-Za-z0-9]{6})?)");
    return std::regex_match(path.filename().string(), name);
}

// The files an atlas folder holds beside screens/ (and a killed write's temporaries of them).
bool isAtlasEntry(const fs::path& path) {
    static const std::regex name(R"((atlas\.json|index\.html|graph\.svg|review\.html|summary\.md|review|screens)(\.tmp-[A-Za-z0-9]{6})?)");
    return std::regex_match(path.filename().string(), name);
}

}  // namespace

bool writeAtlasText(const std::string& path, const std::string& text, std::string* failure) {
    return writeFileAtomically(
        path, [&](FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); }, failure,
        Durability::Regenerated);
}

std::string screenFile(const Atlas& atlas, int i) {
    const int width = std::max<int>(3, int(std::to_string(atlas.screens.size() - 1).size()));
    char number[16];
    std::snprintf(number, sizeof number, "%0*d", width, i);
    return std::string(number) + "-" + screenName(atlas.screens[i].identity.queries);
}

std::string scenarioPath(const Atlas& atlas, int i) { return "screens/" + screenFile(atlas, i) + ".yaml"; }

std::string picturePath(const Atlas& atlas, int i) {
    return "screens/" + screenFile(atlas, i) + ".snapshots/" + snapshotName + ".png";
}

std::string screenScenario(const Atlas& atlas, int i, const AtlasStart& start) {
    std::string text;
    std::string indent = "  ";
    const std::string file = screenFile(atlas, i);
    if (start.file.empty()) {
        text = "# The atlas's screen " + file + ": its shortest path from a fresh device, then its picture.\n"
               "name: " + mesh::jsonString("Atlas " + file) + "\nversion: 1\nsteps:\n";
    } else {
        text = start.text;
        if (!text.empty() && text.back() != '\n') text += '\n';
        indent = stepIndent("\n" + text);
        text += indent + "# The atlas's screen " + file + ": its shortest path from the end of " + start.file + "\n";
    }
    for (const std::string& move : atlas.path(i)) text += indent + "- " + move + "\n";
    text += indent + "- snapshot: " + snapshotName + "\n";
    return text;
}

std::string atlasJson(const Atlas& atlas, const AtlasStart& start) {
    std::ostringstream out;
    out << "{\n\"version\": " << atlasVersion << ",\n\"start\": " << mesh::jsonString(start.file)
        << ",\n\"depth\": " << atlas.depth << ",\n\"setup-depth\": " << setupDepth
        << ",\n\"moves-tried\": " << atlas.movesTried << ",\n\"closed\": " << flag(atlas.closed) << ",\n\"partial\": " << flag(atlas.budgetEnded)
        << ",\n\"screens\": [\n";
    for (size_t i = 0; i < atlas.screens.size(); ++i) {
        const Screen& s = atlas.screens[i];
        std::string twins = "[";
        for (size_t k = 0; k < s.twins.size(); ++k) twins += (k ? ", " : "") + std::to_string(s.twins[k]);
        twins += "]";
        out << "{\"id\": " << i << ", \"file\": " << mesh::jsonString(screenFile(atlas, int(i)))
            << ", \"name\": " << mesh::jsonString(screenName(s.identity.queries))
            << ", \"key\": \"" << keyDigest(s.identity.key) << "\", \"depth\": " << s.depth
            << ", \"queries\": " << queriesJson(s.identity.queries) << ", \"overflows\": " << s.overflows
            << ", \"dead-end\": " << flag(s.deadEnd) << ", \"expanded\": " << flag(s.expanded)
            << ", \"twins\": " << twins << ", \"path\": " << stringList(atlas.path(int(i)))
            << ", \"frame\": \"" << hexOf(s.frame) << "\"}" << (i + 1 < atlas.screens.size() ? ",\n" : "\n");
    }
    out << "],\n\"transitions\": [\n";
    for (size_t i = 0; i < atlas.transitions.size(); ++i) {
        const Transition& t = atlas.transitions[i];
        out << "[" << t.from << ", " << mesh::jsonString(t.move) << ", " << t.to << "]"
            << (i + 1 < atlas.transitions.size() ? ",\n" : "\n");
    }
    out << "]\n}\n";
    return out.str();
}

std::optional<std::string> writeAtlasFiles(const std::string& folder, const Atlas& atlas, const AtlasStart& start) {
    std::error_code error;
    const fs::path screens = fs::path(folder) / "screens";
    fs::create_directories(screens, error);
    if (error) return "cannot make " + screens.string() + ": " + error.message();
    // atlas.json goes first and comes back last: an interrupted write leaves no atlas that names
    // screens it does not have (the next --explore still takes the folder as an atlas's).
    // A review belongs to the atlas it was made with; --compare writes this one's anew.
    fs::remove(fs::path(folder) / "atlas.json", error);
    if (error) return "cannot remove " + (fs::path(folder) / "atlas.json").string() + ": " + error.message();
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (isAtlasEntry(entry.path()) && entry.path().filename() != "screens") fs::remove_all(entry.path(), error);
        if (error) return "cannot remove " + entry.path().string() + ": " + error.message();
    }
    for (const auto& entry : fs::directory_iterator(screens, error)) {
        if (isScreenEntry(entry.path())) fs::remove_all(entry.path(), error);
        if (error) return "cannot remove " + entry.path().string() + ": " + error.message();
    }
    std::string failure;
    for (int i = 0; i < int(atlas.screens.size()); ++i) {
        const fs::path pictures = fs::path(folder) / ("screens/" + screenFile(atlas, i) + ".snapshots");
        fs::create_directories(pictures, error);
        if (error) return "cannot make " + pictures.string() + ": " + error.message();
        if (!writeAtlasText((fs::path(folder) / scenarioPath(atlas, i)).string(), screenScenario(atlas, i, start), &failure) ||
            !writeGreyPng(atlas.screens[i].frame.data(), (fs::path(folder) / picturePath(atlas, i)).string(),
                          runner::snapshotFactor, Durability::Regenerated, &failure))
            return failure;
        for (const auto& [name, frame] : atlas.startPictures) {
            if (!writeGreyPng(frame.data(), runner::snapshotPicturePath(pictures.string(), name),
                              runner::snapshotFactor, Durability::Regenerated, &failure))
                return failure;
        }
    }
    if (!writeAtlasText((fs::path(folder) / "atlas.json").string(), atlasJson(atlas, start), &failure)) return failure;
    return std::nullopt;
}

bool isAtlasFolder(const std::string& folder) {
    std::error_code error;
    if (fs::exists(fs::path(folder) / "atlas.json", error)) return true;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!isAtlasEntry(entry.path())) return false;
    }
    const fs::path screens = fs::path(folder) / "screens";
    if (error || !fs::is_directory(screens, error)) return false;
    bool anyScreen = false;
    for (const auto& entry : fs::directory_iterator(screens, error)) {
        if (!isScreenEntry(entry.path())) return false;
        anyScreen = true;
    }
    return anyScreen && !error;
}

std::optional<std::string> readAtlas(const std::string& folder, StoredAtlas& atlas) {
    const std::string path = (fs::path(folder) / "atlas.json").string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": no atlas there (make one with --explore --out " + folder + ")";
    std::stringstream text;
    text << in.rdbuf();
    const runner::ParsedJson parsed = runner::parseJson(text.str());
    if (!parsed.problem.empty()) return path + ": " + parsed.problem;
    const runner::JsonValue* version = parsed.value.member("version");
    if (!version || version->number != atlasVersion) return path + ": not an atlas of this version";
    if (const auto* start = parsed.value.member("start")) atlas.start = start->text;
    if (const auto* depth = parsed.value.member("depth")) atlas.depth = int(depth->number);
    if (const auto* partial = parsed.value.member("partial")) atlas.partial = partial->boolean;
    const runner::JsonValue* screens = parsed.value.member("screens");
    const runner::JsonValue* transitions = parsed.value.member("transitions");
    if (!screens || !transitions) return path + ": has no screens or transitions";
    for (const runner::JsonValue& item : screens->items) {
        StoredScreen screen;
        const auto* id = item.member("id");
        const auto* file = item.member("file");
        const auto* name = item.member("name");
        const auto* key = item.member("key");
        const auto* moves = item.member("path");
        const auto* frame = item.member("frame");
        if (!id || !file || !name || !key || !moves || !frame || !frameOf(frame->text, screen.frame))
            return path + ": screen " + std::to_string(atlas.screens.size()) + " is incomplete";
        // The review writes pictures by this name: a path would write them elsewhere.
        if (!isScreenFile(file->text))
            return path + ": screen " + std::to_string(atlas.screens.size()) + "'s file " + mesh::jsonString(file->text) +
                   " is not a screen's name such as \"000-home\"";
        screen.id = int(id->number);
        screen.file = file->text;
        screen.name = name->text;
        screen.key = key->text;
        for (const runner::JsonValue& move : moves->items) screen.path.push_back(move.text);
        atlas.screens.push_back(std::move(screen));
    }
    for (const runner::JsonValue& item : transitions->items) {
        if (item.items.size() != 3) return path + ": a transition is not [from, move, to]";
        atlas.transitions.push_back({int(item.items[0].number), item.items[1].text, int(item.items[2].number)});
    }
    return std::nullopt;
}

}  // namespace explore
