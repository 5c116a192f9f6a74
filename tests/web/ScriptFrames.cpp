// Runs a page input script natively, through the same WebLab the page runs as WebAssembly, and
// prints "frame NAME HEX" (the 1024 frame bytes in hex) at every "frame NAME" line; after a mesh
// file, "frame NAME/NODE HEX" for every device node instead.
// Script lines: key NAME | menu CLICKS | advance MS | event NAME | page NAME-OR-NUMBER | reset |
// button startanimation | button preview | scenario FILE | node NODE | frame NAME; '#' starts a
// comment line. After `node NODE`, keys, MENU clicks, events, pages and resets go to that device
// node of the mesh, as varnel.node(NODE) sends them. A scenario file (relative to the script)
// is read with the desktop's YAML reader and replayed to its end; one that cannot be played prints
// "problem FILE:LINE:COLUMN: MESSAGE" lines instead.
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "simulator/Simulator.h"
#include "web/lab/WebLab.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path folder;  // of the script

void replay(WebLab& lab, const std::string& path) {
    std::ifstream in(folder / path);
    const std::string file = std::filesystem::path(path).filename().string();  // as the page names it
    std::stringstream text;
    text << in.rdbuf();
    const runner::ParsedYaml parsed = runner::parseYaml(text.str());
    if (parsed.error) {
        std::printf("problem %s\n", scenario::formatDiagnostic(file, *parsed.error).c_str());
        return;
    }
    const scenario::Compiled compiled = scenario::compile(parsed.root, std::filesystem::path(file).stem().string());
    for (const scenario::Diagnostic& problem : compiled.errors)
        std::printf("problem %s\n", scenario::formatDiagnostic(file, problem).c_str());
    if (!compiled.ok()) return;
    lab.replay(compiled.scenario);
    while (lab.replaying()) lab.replayNext();
}

void printFrame(const std::string& name, const uint8_t* frame) {
    std::printf("frame %s ", name.c_str());
    for (int i = 0; i < 1024; ++i) std::printf("%02x", frame[i]);
    std::printf("\n");
}

std::string addressed;  // the mesh node that `node` named last; empty for the acting one

bool run(WebLab& lab, const std::string& command, const std::string& argument) {
    // Naming a node only addresses it, as varnel.node(NODE) does; its next action acts on it.
    if (command == "node") return addressed = argument, lab.mesh() && lab.mesh()->deviceNamed(argument);
    const bool action = command == "key" || command == "event" || command == "page" || command == "menu" ||
                        command == "reset";
    if (action && !addressed.empty() && !lab.act(addressed)) return false;
    if (command == "key") return lab.key(argument);
    if (command == "event") return lab.event(argument);
    if (command == "page") return lab.page(argument);
    if (command == "menu") return lab.menu(std::atoi(argument.c_str())), true;
    if (command == "advance") return lab.advance(uint32_t(std::strtoul(argument.c_str(), nullptr, 10))), true;
    if (command == "reset") return lab.reset(), true;
    if (command == "button" && argument == "startanimation") return lab.splash(), true;
    if (command == "button" && argument == "preview") return lab.preview(), true;
    if (command == "scenario") return replay(lab, argument), true;
    if (command == "frame" && lab.mesh()) {
        for (uint32_t node : lab.mesh()->devices()) printFrame(argument + "/" + lab.mesh()->name(node), lab.mesh()->frame(node));
        return true;
    }
    if (command == "frame") return printFrame(argument, lab.simulator().buffer()), true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 2;
    }
    folder = std::filesystem::path(argv[1]).parent_path();
    WebLab lab;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (!run(lab, command, argument)) {
            std::fprintf(stderr, "%s:%d: cannot run: %s\n", argv[1], number, line.c_str());
            return 1;
        }
    }
    return 0;
}
