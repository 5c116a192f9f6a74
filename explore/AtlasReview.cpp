#include "explore/AtlasReview.h"

#include "image/FrameDiff.h"
#include "image/Png.h"
#include "runner/Markup.h"

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace explore {

namespace {

namespace fs = std::filesystem;
using runner::escapeMarkup;

constexpr int reviewFactor = 2;

std::string pathKey(const std::vector<std::string>& path) {
    std::string key;
    for (const std::string& move : path) key += move + "\n";
    return key;
}

std::map<std::string, int> byPath(const StoredAtlas& atlas) {
    std::map<std::string, int> index;
    for (int i = 0; i < int(atlas.screens.size()); ++i) index.emplace(pathKey(atlas.screens[i].path), i);
    return index;
}

// A transition by the paths of its ends, so that it is the same in both atlases.
using Edge = std::tuple<std::string, std::string, std::string>;

std::map<Edge, std::string> edgesOf(const StoredAtlas& atlas) {
    std::map<Edge, std::string> edges;
    const int count = int(atlas.screens.size());
    for (const StoredTransition& t : atlas.transitions) {
        if (t.from < 0 || t.from >= count || t.to < 0 || t.to >= count) continue;
        edges.emplace(Edge{pathKey(atlas.screens[t.from].path), t.move, pathKey(atlas.screens[t.to].path)},
                      atlas.screens[t.from].file + " --" + t.move + "--> " + atlas.screens[t.to].file);
    }
    return edges;
}

std::string picture(const std::string& file, int width = 256) {
    return "<img src=\"" + escapeMarkup(file) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(width / 2) + "\" style=\"image-rendering:pixelated\">";
}

std::string pathText(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& move : path) text += "- " + move + "\n";
    return text.empty() ? "(the start)" : text;
}

}  // namespace

std::string Review::summaryLine() const {
    if (!anyChange()) return "no change";
    return std::to_string(changed.size()) + " changed, " + std::to_string(added.size()) + " new, " +
           std::to_string(vanished.size()) + " vanished screens, " + std::to_string(transitions.size()) +
           " transitions changed";
}

Review reviewChanges(const StoredAtlas& before, const StoredAtlas& after) {
    Review review;
    if (before.start != after.start)
        review.caveats.push_back("the old atlas starts from " + (before.start.empty() ? "a fresh device" : before.start) +
                                 ", this one from " + (after.start.empty() ? "a fresh device" : after.start));
    if (before.depth != after.depth)
        review.caveats.push_back("the old atlas went " + std::to_string(before.depth) + " moves deep, this one " +
                                 std::to_string(after.depth));
    if (before.partial || after.partial) review.caveats.push_back("a time budget ended an atlas early: it is partial");
    const std::map<std::string, int> old = byPath(before);
    const std::map<std::string, int> now = byPath(after);
    for (int i = 0; i < int(after.screens.size()); ++i) {
        const auto match = old.find(pathKey(after.screens[i].path));
        if (match == old.end()) {
            review.added.push_back(i);
            continue;
        }
        const StoredScreen& was = before.screens[match->second];
        const StoredScreen& is = after.screens[i];
        if (was.frame != is.frame || was.key != is.key)
            review.changed.push_back({match->second, i, findMismatch(was.frame.data(), is.frame.data()).pixels});
    }
    for (int i = 0; i < int(before.screens.size()); ++i)
        if (!now.count(pathKey(before.screens[i].path))) review.vanished.push_back(i);
    const auto oldEdges = edgesOf(before);
    const auto newEdges = edgesOf(after);
    for (const auto& [edge, text] : oldEdges)
        if (!newEdges.count(edge)) review.transitions.push_back("- " + text);
    for (const auto& [edge, text] : newEdges)
        if (!oldEdges.count(edge)) review.transitions.push_back("+ " + text);
    return review;
}

std::optional<std::string> writeReview(const std::string& folder, const std::string& oldFolder,
                                       const StoredAtlas& before, const StoredAtlas& after, const Review& review) {
    std::error_code error;
    const fs::path pictures = fs::path(folder) / "review";
    fs::remove_all(pictures, error);
    fs::create_directories(pictures, error);
    if (error) return "cannot make " + pictures.string() + ": " + error.message();
    std::string failure;
    const auto keep = [&](const std::string& name, const frame::Frame& frame) {
        return writeGreyPng(frame.data(), (pictures / name).string(), reviewFactor, Durability::Regenerated, &failure);
    };

    std::ostringstream html, md;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>UI atlas review</title>\n"
            "<style>body{font:14px sans-serif;margin:1em}td{vertical-align:top;padding:4px}pre{font-size:11px}"
            "img{background:#000}</style></head><body>\n<h1>UI atlas review</h1>\n<p>Against "
         << escapeMarkup(oldFolder) << ": " << escapeMarkup(review.summaryLine()) << ".</p>\n";
    md << "### UI atlas: " << review.summaryLine() << "\n\n";
    for (const std::string& caveat : review.caveats) {
        html << "<p><b>Note:</b> " << escapeMarkup(caveat) << ".</p>\n";
        md << "> Note: " << caveat << ".\n\n";
    }
    md << "| | screens |\n|---|---|\n| changed | " << review.changed.size() << " |\n| new | " << review.added.size()
       << " |\n| vanished | " << review.vanished.size() << " |\n| transitions changed | " << review.transitions.size()
       << " |\n\n";

    html << "<h2>Changed screens (" << review.changed.size() << ")</h2>\n<table>\n"
         << "<tr><th>screen</th><th>old</th><th>new</th><th>difference</th></tr>\n";
    if (!review.changed.empty()) md << "| screen | pixels | old | new | difference |\n|---|---|---|---|---|\n";
    for (const ScreenChange& change : review.changed) {
        const StoredScreen& was = before.screens[change.before];
        const StoredScreen& is = after.screens[change.after];
        const std::string stem = is.file;
        if (!keep(stem + ".old.png", was.frame) || !keep(stem + ".new.png", is.frame)) return failure;
        if (!writeDiffPng(was.frame.data(), is.frame.data(), (pictures / (stem + ".diff.png")).string(), reviewFactor))
            return "cannot write " + (pictures / (stem + ".diff.png")).string();
        const std::string at = "review/" + stem;
        html << "<tr><td><b>" << escapeMarkup(stem) << "</b><br>" << change.pixels << " pixels changed"
             << (change.pixels == 0 ? " (queries only)" : "") << "<pre>" << escapeMarkup(pathText(is.path))
             << "</pre></td><td>" << picture(at + ".old.png") << "</td><td>" << picture(at + ".new.png") << "</td><td>"
             << picture(at + ".diff.png") << "</td></tr>\n";
        md << "| " << stem << " | " << change.pixels << " | ![old](" << at << ".old.png) | ![new](" << at
           << ".new.png) | ![difference](" << at << ".diff.png) |\n";
    }
    html << "</table>\n";
    const auto listScreens = [&](const char* title, const StoredAtlas& atlas, const std::vector<int>& which,
                                 const char* suffix) {
        html << "<h2>" << title << " (" << which.size() << ")</h2>\n<table>\n";
        if (!which.empty()) md << "\n" << title << ": ";
        for (size_t k = 0; k < which.size(); ++k) {
            const StoredScreen& s = atlas.screens[which[k]];
            if (!keep(s.file + suffix, s.frame)) return false;
            html << "<tr><td><b>" << escapeMarkup(s.file) << "</b><pre>" << escapeMarkup(pathText(s.path))
                 << "</pre></td><td>" << picture("review/" + s.file + suffix) << "</td></tr>\n";
            md << (k ? ", " : "") << s.file;
        }
        if (!which.empty()) md << "\n";
        html << "</table>\n";
        return true;
    };
    if (!listScreens("New screens", after, review.added, ".added.png") ||
        !listScreens("Vanished screens", before, review.vanished, ".vanished.png"))
        return failure;
    html << "<h2>Transitions changed (" << review.transitions.size() << ")</h2>\n<pre>";
    for (const std::string& line : review.transitions) html << escapeMarkup(line) << "\n";
    html << "</pre>\n</body></html>\n";
    if (!review.transitions.empty()) {
        md << "\n<details><summary>Transitions changed</summary>\n\n```\n";
        for (const std::string& line : review.transitions) md << line << "\n";
        md << "```\n</details>\n";
    }
    if (!writeAtlasText((fs::path(folder) / "review.html").string(), html.str(), &failure) ||
        !writeAtlasText((fs::path(folder) / "summary.md").string(), md.str(), &failure))
        return failure;
    return std::nullopt;
}

}  // namespace explore
