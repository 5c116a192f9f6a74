#include "explore/Coverage.h"

#include "explore/ScreenIdentity.h"
#include "runner/Markup.h"
#include "simulator/DeviceState.h"
#include "simulator/Simulator.h"

#include <filesystem>
#include <sstream>

namespace explore {

namespace {

namespace fs = std::filesystem;
using runner::escapeMarkup;

std::string percent(size_t part, size_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole == 0 ? 0.0 : 100.0 * double(part) / double(whole));
    return text;
}

}  // namespace

Coverage::Coverage(StoredAtlas atlas) : atlas_(std::move(atlas)) {
    const int count = int(atlas_.screens.size());
    for (int i = 0; i < count; ++i) byKey_.emplace(atlas_.screens[i].key, i);
    for (const StoredTransition& t : atlas_.transitions) {
        if (t.from != t.to && t.from >= 0 && t.to >= 0 && t.from < count && t.to < count) pairs_.emplace(t.from, t.to);
    }
}

void Coverage::visit(Simulator& device, bool starting) {
    if (starting) previous_.reset();
    // Drawing may change the device (the splash starts its clock at its first frame), and the
    // identity moves the clock: both on a copy of the moment.
    const std::vector<uint8_t> moment = DeviceState::save(device);
    device.render();
    const std::string key = keyDigest(identify(device).key);
    DeviceState::restore(device, moment);
    std::optional<int> screen;
    if (const auto known = byKey_.find(key); known != byKey_.end()) screen = known->second;
    if (screen) {
        screensSeen_.insert(*screen);
        if (previous_ && pairs_.count({*previous_, *screen})) pairsSeen_.emplace(*previous_, *screen);
    }
    previous_ = screen;
}

std::string Coverage::summary(const std::string& atlasFolder) const {
    return "coverage: " + std::to_string(screensVisited()) + " of " + std::to_string(screens()) + " screens (" +
           percent(screensVisited(), screens()) + "), " + std::to_string(transitionsVisited()) + " of " +
           std::to_string(transitions()) + " transitions (" + percent(transitionsVisited(), transitions()) +
           ") of the atlas in " + atlasFolder;
}

std::optional<std::string> Coverage::writePage(const std::string& outputFolder, const std::string& atlasFolder) const {
    std::error_code error;
    const fs::path atlas = fs::relative(fs::absolute(atlasFolder), fs::absolute(outputFolder), error);
    const std::string prefix = error || atlas.empty() ? fs::absolute(atlasFolder).string() : atlas.string();
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>UI coverage</title>\n"
            "<style>body{font:14px sans-serif;margin:1em}.grid{display:flex;flex-wrap:wrap;gap:12px}"
            "figure{margin:0;border:1px solid #ccc;padding:6px;width:264px}img{image-rendering:pixelated;width:256px;"
            "height:128px;background:#000}pre{font-size:11px;white-space:pre-wrap}</style></head><body>\n"
            "<h1>UI coverage</h1>\n<p>"
         << escapeMarkup(summary(atlasFolder)) << ".</p>\n<h2>Screens the suite never showed ("
         << screens() - screensVisited() << ")</h2>\n<div class=\"grid\">\n";
    for (int i = 0; i < int(atlas_.screens.size()); ++i) {
        const StoredScreen& s = atlas_.screens[i];
        if (screensSeen_.count(i)) continue;
        html << "<figure><img src=\"" << escapeMarkup(prefix + "/screens/" + s.file + ".snapshots/" + snapshotName + ".png")
             << "\" alt=\"" << escapeMarkup(s.file) << "\"><figcaption><b>" << escapeMarkup(s.file) << "</b><pre>";
        for (const std::string& move : s.path) html << "- " << escapeMarkup(move) << "\n";
        html << "</pre></figcaption></figure>\n";
    }
    html << "</div>\n<h2>Transitions the suite never made (" << transitions() - transitionsVisited() << ")</h2>\n<pre>";
    for (const auto& [from, to] : pairs_) {
        if (!pairsSeen_.count({from, to}))
            html << escapeMarkup(atlas_.screens[from].file + " -> " + atlas_.screens[to].file) << "\n";
    }
    html << "</pre>\n</body></html>\n";
    const std::string text = html.str();
    std::string failure;
    if (!writeAtlasText((fs::path(outputFolder) / "coverage.html").string(), text, &failure)) return failure;
    return std::nullopt;
}

}  // namespace explore
