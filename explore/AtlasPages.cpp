#include "explore/AtlasPages.h"

#include "explore/AtlasFiles.h"
#include "runner/Markup.h"
#include "simulator/Simulator.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace explore {

namespace {

using runner::escapeMarkup;

std::string flagsOf(const Atlas& atlas, const Screen& s) {
    std::string flags;
    if (s.overflows > 0) flags += "<span class=\"flag\">overflows: " + std::to_string(s.overflows) + "</span> ";
    if (s.deadEnd) flags += "<span class=\"flag\">dead end</span> ";
    if (!s.twins.empty()) {
        flags += "<span class=\"twin\">same frame as";
        for (int twin : s.twins)
            flags += " <a href=\"#s" + std::to_string(twin) + "\">" + escapeMarkup(screenFile(atlas, twin)) + "</a>";
        flags += " (other queries)</span> ";
    }
    if (!s.expanded) flags += "<span class=\"note\">not explored further (--depth, --budget, or 8 moves after a lab move)</span>";
    return flags;
}

// An id without spaces, as HTML wants: "Home: Live Radio / GPS" -> "g-Home--Live-Radio---GPS".
std::string groupId(const std::string& group) {
    std::string id = "g-";
    for (char c : group) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return id;
}

std::string queriesText(const Queries& q) {
    std::ostringstream out;
    out << "page " << q.page << " (" << Simulator::pageName(q.page) << "), lock " << q.lockPhase << " ("
        << lockPhaseName(q.lockPhase) << "), clicks " << q.menuClicks << ", quick TX " << q.quickTx << " ("
        << quickTxStateName(q.quickTx) << "), inbox " << q.inbox << ", sound " << (q.sound ? "on" : "off")
        << ", " << (q.luxembourg ? "Europe/Luxembourg" : "UTC") << ", animations " << (q.animations ? "on" : "off");
    return out.str();
}

std::string indexPage(const Atlas& atlas) {
    // The splash first, the home pages in their order, then the preview and the lock.
    std::map<std::string, std::vector<int>> groups;
    std::map<int, std::string> ranked;
    for (int i = 0; i < int(atlas.screens.size()); ++i) {
        const Queries& q = atlas.screens[i].identity.queries;
        const std::string group = screenGroup(q);
        const int rank = q.lockPhase != 0                  ? 100
                         : q.screen == Queries::Splash     ? -1
                         : q.screen == Queries::Preview    ? 99
                                                           : q.page;
        ranked.emplace(rank, group);
        groups[group].push_back(i);
    }
    std::vector<std::string> order;
    for (const auto& [rank, group] : ranked) order.push_back(group);
    size_t overflows = 0, deadEnds = 0, twins = 0;
    for (const Screen& s : atlas.screens) {
        overflows += s.overflows > 0;
        deadEnds += s.deadEnd;
        twins += !s.twins.empty();
    }
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>UI atlas</title>\n<style>\n"
           "body{font:14px sans-serif;margin:1em;background:#f4f4f4}h2{margin-top:1.5em}"
           ".grid{display:flex;flex-wrap:wrap;gap:12px}figure{margin:0;background:#fff;padding:8px;border:1px solid #ccc;"
           "width:264px}img{image-rendering:pixelated;width:256px;height:128px;background:#000;display:block}"
           "pre{font-size:11px;white-space:pre-wrap;margin:4px 0}.q{font-size:11px;color:#555}"
           ".flag{background:#c00;color:#fff;padding:0 4px}.twin{background:#fd6;padding:0 4px;font-size:11px}"
           ".note{color:#777;font-size:11px}\n</style></head><body>\n";
    out << "<h1>UI atlas</h1>\n<p>" << atlas.screens.size() << " screens, " << atlas.transitions.size()
        << " transitions, depth " << atlas.depth << " (" << setupDepth << " after a setup move); "
        << (atlas.closed ? "closed: every screen found was explored"
            : atlas.budgetEnded ? "partial: the time budget ended the exploration"
                                : "stopped at the depth limit")
        << ". <a href=\"graph.svg\">Transition graph</a> · <a href=\"atlas.json\">atlas.json</a></p>\n";
    out << "<p>Screens with text that leaves the panel: " << overflows << "; dead ends: " << deadEnds
        << "; frames equal to another screen's with other queries: " << twins << ".</p>\n<p>";
    for (const std::string& group : order)
        out << "<a href=\"#" << groupId(group) << "\">" << escapeMarkup(group) << "</a> (" << groups[group].size()
            << ") ";
    out << "</p>\n";
    for (const std::string& group : order) {
        out << "<h2 id=\"" << groupId(group) << "\">" << escapeMarkup(group) << "</h2>\n<div class=\"grid\">\n";
        for (int i : groups[group]) {
            const Screen& s = atlas.screens[i];
            out << "<figure id=\"s" << i << "\"><a href=\"" << escapeMarkup(scenarioPath(atlas, i)) << "\"><img src=\""
                << escapeMarkup(picturePath(atlas, i)) << "\" alt=\"" << escapeMarkup(screenFile(atlas, i))
                << "\"></a><figcaption><b>" << escapeMarkup(screenFile(atlas, i)) << "</b> " << flagsOf(atlas, s)
                << "<div class=\"q\">" << escapeMarkup(queriesText(s.identity.queries)) << "</div><pre>";
            const std::vector<std::string> path = atlas.path(i);
            if (path.empty()) out << "(the start)";
            for (const std::string& move : path) out << "- " << escapeMarkup(move) << "\n";
            out << "</pre></figcaption></figure>\n";
        }
        out << "</div>\n";
    }
    out << "</body></html>\n";
    return out.str();
}

// Columns by depth, screens down each column; the path that found a screen is drawn dark and
// named, every other move between two screens is a light line (its moves in its tooltip).
std::string graphPicture(const Atlas& atlas) {
    constexpr int nodeW = 128, nodeH = 64, columnW = 300, rowH = 96, margin = 20;
    std::vector<int> row(atlas.screens.size());
    std::map<int, int> rows;
    for (int i = 0; i < int(atlas.screens.size()); ++i) row[i] = rows[atlas.screens[i].depth]++;
    int tallest = 0;
    for (const auto& [depth, count] : rows) tallest = std::max(tallest, count);
    const int width = margin * 2 + columnW * int(rows.size());
    const int height = margin * 2 + rowH * tallest;
    const auto x = [&](int i) { return margin + columnW * atlas.screens[i].depth; };
    const auto y = [&](int i) { return margin + rowH * row[i]; };

    std::map<std::pair<int, int>, std::vector<std::string>> edges;
    for (const Transition& t : atlas.transitions)
        if (t.from != t.to) edges[{t.from, t.to}].push_back(t.move);

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    for (const auto& [pair, moves] : edges) {
        const auto [from, to] = pair;
        const bool found = atlas.screens[to].parent == from && moves.front() == atlas.screens[to].move;
        std::string title;
        for (const std::string& move : moves) title += (title.empty() ? "" : "; ") + move;
        out << "<line x1=\"" << x(from) + nodeW << "\" y1=\"" << y(from) + nodeH / 2 << "\" x2=\"" << x(to)
            << "\" y2=\"" << y(to) + nodeH / 2 << "\" stroke=\"" << (found ? "#246" : "#ccc") << "\" stroke-width=\""
            << (found ? 1.5 : 0.5) << "\"><title>" << escapeMarkup(title) << "</title></line>\n";
    }
    for (int i = 0; i < int(atlas.screens.size()); ++i) {
        const Screen& s = atlas.screens[i];
        if (s.parent >= 0) {
            out << "<text x=\"" << x(i) - 4 << "\" y=\"" << y(i) + nodeH / 2 - 3
                << "\" font-size=\"9\" text-anchor=\"end\" fill=\"#246\">" << escapeMarkup(s.move) << "</text>\n";
        }
        out << "<a xlink:href=\"index.html#s" << i << "\"><image x=\"" << x(i) << "\" y=\"" << y(i) << "\" width=\""
            << nodeW << "\" height=\"" << nodeH << "\" xlink:href=\"" << escapeMarkup(picturePath(atlas, i))
            << "\" style=\"image-rendering:pixelated\"/><rect x=\"" << x(i) << "\" y=\"" << y(i) << "\" width=\""
            << nodeW << "\" height=\"" << nodeH << "\" fill=\"none\" stroke=\""
            << (s.overflows > 0 || s.deadEnd ? "#c00" : "#888") << "\"/></a>\n<text x=\"" << x(i) << "\" y=\""
            << y(i) + nodeH + 11 << "\" font-size=\"10\">" << escapeMarkup(screenFile(atlas, i)) << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace

std::string screenGroup(const Queries& q) {
    if (q.lockPhase != 0) return "Key lock";
    if (q.screen == Queries::Splash) return "Splash";
    if (q.screen == Queries::Preview) return "Message preview";
    return std::string("Home: ") + Simulator::pageName(q.page);
}

std::optional<std::string> writeAtlasPages(const std::string& folder, const Atlas& atlas) {
    std::string failure;
    const std::filesystem::path at(folder);
    if (!writeAtlasText((at / "index.html").string(), indexPage(atlas), &failure)) return failure;
    if (!writeAtlasText((at / "graph.svg").string(), graphPicture(atlas), &failure)) return failure;
    return std::nullopt;
}

std::vector<std::string> checkFindings(const Atlas& atlas) {
    std::vector<std::string> findings;
    for (int i = 0; i < int(atlas.screens.size()); ++i) {
        const Screen& s = atlas.screens[i];
        if (s.overflows > 0)
            findings.push_back(screenFile(atlas, i) + ": " + std::to_string(s.overflows) +
                               " text(s) leave the panel (replay: " + scenarioPath(atlas, i) + ")");
        if (s.deadEnd)
            findings.push_back(screenFile(atlas, i) + ": a dead end, home is not reached from it without RESET (replay: " +
                               scenarioPath(atlas, i) + ")");
    }
    return findings;
}

}  // namespace explore
