#pragma once

#include <optional>
#include <string>
#include <vector>

#include "explore/Explorer.h"

// An atlas as files in its folder: atlas.json for tools (and for --compare), and one scenario per
// screen in screens/ that replays the screen's path and snapshots it, beside its picture.
namespace explore {

// How the screens' scenarios begin: from a fresh device, or with the steps of the scenario the
// exploration started from (its text, which must end with its steps).
struct AtlasStart {
    std::string file;  // empty: a fresh device
    std::string text;
};

// "000-home": the screen's file name in screens/ without its extension; the number is as wide
// as the atlas's largest.
std::string screenFile(const Atlas& atlas, int i);
// Where screen i's scenario and its picture are, relative to the atlas folder.
std::string scenarioPath(const Atlas& atlas, int i);
std::string picturePath(const Atlas& atlas, int i);
// Apart from any name a start scenario's own snapshots have.
constexpr const char* snapshotName = "atlas-screen";

// The scenario that replays screen i: the start's steps, the path, the snapshot.
std::string screenScenario(const Atlas& atlas, int i, const AtlasStart& start);

// atlas.json: the same bytes for the same atlas (nothing of the machine or the time in it).
std::string atlasJson(const Atlas& atlas, const AtlasStart& start);

// Writes text to path atomically (regenerated output: renamed into place, not synced); false with
// the system's reason in failure when it cannot.
bool writeAtlasText(const std::string& path, const std::string& text, std::string* failure);

// Writes atlas.json and screens/ into folder (the screens, pages and review of an earlier atlas
// there are removed first, atlas.json first of all);
// the reason when something cannot be written.
std::optional<std::string> writeAtlasFiles(const std::string& folder, const Atlas& atlas, const AtlasStart& start);

// Whether folder is an atlas's, for --explore to replace: it holds atlas.json, or nothing but
// what an interrupted --explore left of an atlas (its screens/ without atlas.json).
bool isAtlasFolder(const std::string& folder);

// A screen as an atlas folder keeps it, read back for --compare and --coverage.
struct StoredScreen {
    int id = 0;
    std::string file;     // "000-home"
    std::string name;     // "home"
    std::string key;      // keyDigest of the identity
    std::vector<std::string> path;
    frame::Frame frame{};
};
struct StoredTransition {
    int from = 0;
    std::string move;
    int to = 0;
};
struct StoredAtlas {
    // How it was made: a comparison of atlases made otherwise shows that as changes.
    std::string start;
    int depth = 0;
    bool partial = false;
    std::vector<StoredScreen> screens;
    std::vector<StoredTransition> transitions;
};
// Reads folder/atlas.json; the reason when it is missing or not an atlas.
std::optional<std::string> readAtlas(const std::string& folder, StoredAtlas& atlas);

}  // namespace explore
