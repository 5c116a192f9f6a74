#include "python/module/Explore.h"

#include <pybind11/stl.h>

#include "explore/AtlasFiles.h"
#include "explore/Explorer.h"
#include "python/module/FrameArray.h"
#include "python/module/PythonValues.h"
#include "python/module/StaticsTurn.h"
#include "runner/ScenarioRun.h"
#include "simulator/Simulator.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace {

py::dict queries(const explore::Queries& q) {
    const char* screens[] = {"home", "splash", "preview"};
    py::dict values;
    values["screen"] = screens[q.screen];
    values["page"] = Simulator::pageName(q.page);
    values["lock_phase"] = q.lockPhase;
    values["menu_clicks"] = q.menuClicks;
    values["quick_tx"] = q.quickTx;
    values["inbox"] = q.inbox;
    values["sound"] = q.sound;
    values["luxembourg"] = q.luxembourg;
    values["animations"] = q.animations;
    return values;
}

py::dict atlasValue(const explore::Atlas& atlas) {
    py::list screens;
    for (int i = 0; i < int(atlas.screens.size()); ++i) {
        const explore::Screen& s = atlas.screens[i];
        py::dict screen;
        screen["id"] = i;
        screen["file"] = explore::screenFile(atlas, i);
        screen["name"] = explore::screenName(s.identity.queries);
        screen["queries"] = queries(s.identity.queries);
        screen["frame"] = frameArray(s.frame.data());
        screen["path"] = s.path;
        screen["overflows"] = s.overflows;
        screen["dead_end"] = s.deadEnd;
        screen["twins"] = s.twins;
        screens.append(screen);
    }
    py::list transitions;
    for (const explore::Transition& t : atlas.transitions) transitions.append(py::make_tuple(t.from, t.move, t.to));
    py::dict value;
    value["screens"] = screens;
    value["transitions"] = transitions;
    value["closed"] = atlas.closed;
    value["partial"] = atlas.budgetEnded;
    value["moves_tried"] = atlas.movesTried;
    return value;
}

py::dict explorePython(const py::object& startValue, int depth, double budget) {
    if (depth < 0) throw py::value_error("depth is the number of moves from the start, 0 or more");
    if (!(budget > 0)) throw py::value_error("budget is the wall time in seconds, more than 0");
    explore::ExploreOptions options;
    options.depth = depth;
    options.budgetSeconds = budget;
    // A path as the other calls take one (pathlib.Path too); a NUL in it would explore another file.
    std::optional<std::string> start;
    if (!startValue.is_none()) start = python_values::pathText(startValue, "varnel.explore(start=...)");
    runner::LoadedScenario loaded;
    if (start) {
        loaded = runner::loadScenarioFile(*start);
        if (!loaded.failures.empty()) throw py::value_error(loaded.failures.front());
        if (loaded.scenario.mesh) throw py::value_error(*start + ": a mesh file; explore starts from a lone device's scenario");
        options.start = &loaded.scenario;
    }
    // The exploration's devices use the statics; every Lab takes them back on its next call.
    StaticsTurn turn;
    try {
        return atlasValue(explore::exploreDevice(options));
    } catch (const std::runtime_error& failed) {
        if (!start) throw;
        throw py::value_error(*start + ": does not play to its end: " + failed.what());
    }
}

}  // namespace

void defineExplore(py::module_& module) {
    module.def("explore", &explorePython, py::arg("start") = py::none(), py::arg("depth") = 40,
               py::arg("budget") = 60.0,
               "The UI atlas: every screen the device reaches from a fresh device (or from the end of the "
               "scenario file start), as {'screens': [...], 'transitions': [(from, move, to)], 'closed', "
               "'partial', 'moves_tried'}; each screen has its frame (64 x 128), path (scenario lines), "
               "queries, overflows, dead_end and twins. --explore writes the same atlas as files.");
}
