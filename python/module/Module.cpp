// The `varnel` module's compiled part: a Lab (one device), a Mesh and its device nodes, saved
// states. Every scenario step is a method, made here from the compiler's step table.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>

#include "frame/Frame.h"
#include "image/FrameDiff.h"
#include "image/Png.h"
#include "mesh/RadioLogText.h"
#include "python/module/Explore.h"
#include "python/module/PythonValues.h"
#include "python/module/Session.h"
#include "runner/SnapshotStore.h"
#include "runner/YamlDocument.h"
#include "scenario/Commands.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/read/MeshReader.h"
#include "scenario/Query.h"
#include "scenario/read/StepReaders.h"
#include "simulator/DeviceState.h"
#include "simulator/Simulator.h"

namespace py = pybind11;

namespace {

using scenario::Node;

constexpr int frameHeight = frame::height;
constexpr int frameWidth = frame::width;

// Steps whose value, written as a map, has one key that a lone positional value stands for:
// lab.key("down", times=3) is `key: {name: down, times: 3}`.
constexpr std::pair<const char*, const char*> mainKeys[] = {
    {"key", "name"}, {"expect-text", "text"}, {"wait-text", "text"}, {"receive", "text"}, {"capture", "start"},
};

const char* mainKeyOf(const std::string& step) {
    for (const auto& [name, key] : mainKeys) {
        if (step == name) return key;
    }
    return nullptr;
}

std::string pythonName(std::string step) {
    std::replace(step.begin(), step.end(), '-', '_');
    return step;
}

Node mapNode() {
    Node map;
    map.kind = Node::Kind::Map;
    return map;
}

void put(Node& map, const std::string& key, Node value) {
    map.entries.emplace_back(Node::scalar(key), std::move(value));
}

py::object checkFailedType;

py::array_t<uint8_t> frameArray(const uint8_t* buffer) {
    py::array_t<uint8_t> frame({frameHeight, frameWidth});
    auto pixels = frame.mutable_unchecked<2>();
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) pixels(y, x) = frame::lit(buffer, x, y);
    }
    return frame;
}

// A 64 x 128 array of 0 and 1 as the device's page bytes.
frame::Frame pageBytes(const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& frame) {
    if (frame.ndim() != 2 || frame.shape(0) != frameHeight || frame.shape(1) != frameWidth) {
        throw py::value_error("a frame is a 64 x 128 array");
    }
    frame::Frame bytes{};
    auto pixels = frame.unchecked<2>();
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            if (pixels(y, x)) frame::light(bytes.data(), x, y);
        }
    }
    return bytes;
}

// A stored snapshot picture as a frame; None when there is none, ValueError when it is no such picture.
py::object readSnapshotPicture(const std::string& path) {
    const FramePicture picture = readFramePng(path, runner::snapshotFactor);
    switch (picture.status) {
    case FramePicture::Status::Ok: return frameArray(picture.frame);
    case FramePicture::Status::Missing: return py::none();
    case FramePicture::Status::Unreadable: throw py::value_error(path + " cannot be read as a PNG");
    case FramePicture::Status::WrongSize:
        throw py::value_error(path + " is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                              " pixels; a snapshot picture is 512 x 256");
    case FramePicture::Status::NotSquares: throw py::value_error(path + " is not a frame drawn in 4 x 4 squares");
    }
    return py::none();
}

py::object pythonValue(const scenario::Value& value) {
    switch (value.type) {
    case scenario::Value::Type::Bool: return py::bool_(value.flag);
    case scenario::Value::Type::Integer: return py::int_(value.number);
    case scenario::Value::Type::Text: return py::str(value.text);
    }
    return py::none();
}

// A mesh's session, shared by the Mesh and its nodes: they keep it alive, close() ends it for all.
using MeshSession = std::shared_ptr<std::shared_ptr<Session>>;

// A Lab's device, or a device node of a Mesh; the methods are the same for both.
class Device {
public:
    Device(std::shared_ptr<Session> owned, std::string name) : owned_(std::move(owned)), name_(std::move(name)) {}
    Device(MeshSession mesh, std::optional<uint32_t> node, std::string name)
        : mesh_(std::move(mesh)), node_(node), name_(std::move(name)) {}
    virtual ~Device() = default;

    void step(const std::string& name, const py::args& args, const py::kwargs& kwargs) {
        Node line = python_values::stepNode(name, python_values::stepValue(name, args, kwargs, mainKeyOf(name)));
        const std::shared_ptr<Session> on = session();
        bool interrupted = false;
        std::optional<scenario::Failure> failure;
        try {
            failure = on->play(line, node_, [&interrupted] {
                interrupted = interrupted || PyErr_CheckSignals() != 0;
                return interrupted;
            });
        } catch (const Session::Refused& refused) {
            python_values::raiseRefused(refused.errors);
        }
        if (interrupted) throw py::error_already_set();
        if (failure) raiseCheckFailed(failure->message);
    }

    py::array_t<uint8_t> frame() { return frameArray(session()->device(node_).buffer()); }

    py::bytes png() {
        const std::vector<uint8_t> bytes = encodeGreyPng(session()->device(node_).buffer(), runner::snapshotFactor);
        return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    py::object query(const std::string& word) {
        const std::optional<scenario::Query> query = scenario::queryNamed(word);
        if (!query) {
            throw py::value_error("query needs one of " + scenario::joined(scenario::queryNames()) +
                                  scenario::got(Node::scalar(word), scenario::queryNames()));
        }
        return pythonValue(scenario::read(session()->device(node_), *query));
    }

    bool hasText(py::handle text, py::handle size, py::handle at) {
        Node value = mapNode();
        put(value, "text", python_values::node(text, "has_text"));
        put(value, "size", python_values::node(size, "has_text"));
        if (!at.is_none()) put(value, "at", python_values::node(at, "has_text"));
        const std::shared_ptr<Session> on = session();
        try {
            const scenario::Step read = on->read(python_values::stepNode("expect-text", std::move(value)));
            return scenario::appears(std::get<scenario::ExpectText>(read.action).pattern, on->device(node_).buffer());
        } catch (const Session::Refused& refused) {
            python_values::raiseRefused(refused.errors);
        }
    }

    uint64_t now() { return session()->now(); }
    const std::string& name() const { return name_; }

protected:
    std::shared_ptr<Session> session() {
        if (owned_) return owned_;
        if (*mesh_) return *mesh_;
        throw py::value_error("the mesh of " + name_ + " is closed; open it again with varnel.Mesh(...)");
    }

    [[noreturn]] void raiseCheckFailed(const std::string& message) {
        py::object error = checkFailedType(message);
        error.attr("frame") = frame();
        PyErr_SetObject(checkFailedType.ptr(), error.ptr());
        throw py::error_already_set();
    }

    std::shared_ptr<Session> owned_;

private:
    MeshSession mesh_;
    std::optional<uint32_t> node_;
    std::string name_;
};

PictureFolders folders(const py::object& snapshots, const py::object& out, bool update) {
    PictureFolders result;
    if (!snapshots.is_none()) result.snapshots = py::str(snapshots).cast<std::string>();
    if (!out.is_none()) result.out = py::str(out).cast<std::string>();
    result.update = update;
    return result;
}

std::shared_ptr<Session> openSession(const Node& opening, PictureFolders pictures) {
    try {
        return std::make_shared<Session>(opening, std::move(pictures));
    } catch (const Session::Refused& refused) {
        python_values::raiseRefused(refused.errors);
    }
}

// A saved device: its bytes, checked against this build when they come from elsewhere.
struct State {
    std::vector<uint8_t> bytes;

    static State fromBytes(const py::bytes& data) {
        const std::string raw = data;
        State state{std::vector<uint8_t>(raw.begin(), raw.end())};
        const std::string why =
            state.bytes.size() < 8 ? "these bytes are not a saved device state"
                                   : DeviceState::refusal(std::span<const uint8_t>(state.bytes).first(state.bytes.size() - 8));
        if (!why.empty()) throw py::value_error(why);
        return state;
    }
};

class Lab : public Device {
public:
    Lab(const py::object& start, const py::object& tick, const py::object& snapshots, const py::object& out,
        bool update)
        : Device(openSession(opening(start, tick), folders(snapshots, out, update)), "the lab") {}

    State save() { return State{owned_->save()}; }

    void restore(const State& state) {
        if (std::string why = owned_->restore(state.bytes); !why.empty()) throw py::value_error(why);
    }

private:
    static Node opening(const py::object& start, const py::object& tick) {
        Node document = mapNode();
        put(document, "version", Node::scalar("1"));
        if (!start.is_none()) put(document, "start", python_values::node(start, "Lab(start=...)"));
        put(document, "tick", python_values::node(tick, "Lab(tick=...)"));
        return document;
    }
};

// A mesh file's nodes: the mesh steps are its methods, each device node a Device.
class Mesh {
public:
    Mesh(const std::string& pathOrText, const py::object& snapshots, const py::object& out, bool update)
        : session_(std::make_shared<std::shared_ptr<Session>>(
              openSession(opening(pathOrText), folders(snapshots, out, update)))) {}

    void step(const std::string& name, const py::args& args, const py::kwargs& kwargs) {
        live();  // its own message when closed
        Device(session_, std::nullopt, "the mesh").step(name, args, kwargs);
    }

    Device node(const std::string& name) {
        scenario::MeshPlay& play = *live().mesh();
        const std::vector<uint32_t> devices = play.devices();
        std::vector<std::string> deviceNames;
        for (uint32_t device : devices) deviceNames.push_back(play.mesh().node(device).name);
        const std::optional<std::size_t> found = play.mesh().nodeNamed(name);
        if (found && std::find(devices.begin(), devices.end(), *found) != devices.end()) {
            return Device(session_, static_cast<uint32_t>(*found), name);
        }
        const char* kind = !found ? nullptr
                                  : play.mesh().node(*found).kind == mesh::NodeKind::Relay ? "a relay"
                                                                                            : "a bot";
        throw py::value_error((kind ? scenario::quoted(name) + " is " + kind + ", not a device"
                                    : "no node " + scenario::quoted(name) + scenario::suggest(name, deviceNames)) +
                              "; the devices are " + scenario::joined(deviceNames));
    }

    std::string logText() {
        scenario::MeshPlay& play = *live().mesh();
        std::vector<std::string> names;
        for (std::size_t node = 0; node < play.mesh().size(); ++node) names.push_back(play.mesh().node(node).name);
        return mesh::radioLogJsonLines(play.mesh().log(), names);
    }

    uint64_t now() { return live().now(); }
    void close() { session_->reset(); }

private:
    MeshSession session_;

    Session& live() {
        if (!*session_) throw py::value_error("the mesh is closed; open it again with varnel.Mesh(...)");
        return **session_;
    }

    // The file's own opening without its steps: a mesh file's start, tick and mesh section.
    static Node opening(const std::string& pathOrText) {
        // One line that names a readable file is a path; YAML text has a mesh: section, so a colon.
        std::string text = pathOrText;
        if (pathOrText.find('\n') == std::string::npos) {
            std::ifstream file(pathOrText);
            if (!file && pathOrText.find(':') == std::string::npos) {
                throw py::value_error("cannot read the mesh file " + pathOrText);
            }
            if (file) {
                std::ostringstream read;
                read << file.rdbuf();
                text = read.str();
            }
        }
        runner::ParsedYaml parsed = runner::parseYaml(text);
        if (parsed.error) throw py::value_error(parsed.error->message);
        Node document = mapNode();
        bool hasMesh = false, hasVersion = false;
        if (parsed.root.kind == Node::Kind::Map) {
            for (auto& [key, value] : parsed.root.entries) {
                if (key.text == "steps" || key.text == "name") continue;
                hasMesh = hasMesh || key.text == "mesh";
                hasVersion = hasVersion || key.text == "version";
                document.entries.emplace_back(key, value);
            }
        }
        if (!hasMesh) throw py::value_error("varnel.Mesh needs a scenario file or YAML text with a mesh: section");
        if (!hasVersion) put(document, "version", Node::scalar("1"));
        return document;
    }
};

// A step's method on a class: its word with `-` as `_`, its value as the step's reader takes it.
template <class Owner, class Class>
void addStepMethod(Class& cls, const std::string& step) {
    const std::string name = pythonName(step);
    cls.attr(name.c_str()) = py::cpp_function(
        [step](Owner& self, py::args args, py::kwargs kwargs) { self.step(step, args, kwargs); },
        py::name(name.c_str()), py::is_method(cls),
        py::doc(("The scenario step `" + step + "`: takes what the step takes in a file (docs/scenarios.md).").c_str()));
}

// The step methods of a device and of a mesh, by their scenario words.
struct StepMethods {
    std::vector<std::string> device;
    std::vector<std::string> mesh;
};

StepMethods stepMethods() {
    StepMethods methods;
    for (const auto& row : scenario::deviceStepRows()) methods.device.emplace_back(row.name);
    for (const std::string& command : scenario::commandNames()) methods.device.push_back(command);
    for (const auto& row : scenario::meshStepRows()) {
        if (std::string(row.name) != "on") methods.mesh.emplace_back(row.name);  // a node's own methods choose it
    }
    methods.mesh.push_back("wait");
    return methods;
}

void addDeviceClasses(py::module_& m, const StepMethods& steps) {
    py::class_<State>(m, "State", "A device's whole saved state; bytes(state) and State.from_bytes round-trip it.")
        .def("__bytes__", [](const State& s) { return py::bytes(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size()); })
        .def_static("from_bytes", &State::fromBytes, py::arg("data"))
        .def("__len__", [](const State& s) { return s.bytes.size(); });

    py::class_<Device> device(m, "Device", "One device: a Lab's, or a device node of a Mesh.");
    device.def_property_readonly("frame", &Device::frame, "A copy of the 64 x 128 frame, uint8, 1 = lit.")
        .def("png", &Device::png, "The frame as the bytes --run writes for a snapshot.")
        .def("query", &Device::query, py::arg("word"), "The answer of an expect query, e.g. query(\"page\").")
        .def("has_text", &Device::hasText, py::arg("text"), py::arg("size") = 1, py::arg("at") = py::none(),
             "True when the frame shows the text, matched as expect-text matches it.")
        .def_property_readonly("now", &Device::now, "Simulated milliseconds since the start.")
        .def_property_readonly("name", &Device::name);
    for (const std::string& step : steps.device) addStepMethod<Device>(device, step);

    py::class_<Lab, Device>(m, "Lab", "A fresh device, as a scenario file's start.")
        .def(py::init<const py::object&, const py::object&, const py::object&, const py::object&, bool>(),
             py::arg("start") = py::none(), py::arg("tick") = "16ms", py::arg("snapshots") = py::none(),
             py::arg("out") = py::none(), py::arg("update") = false)
        .def("save", &Lab::save, "The device's whole state: branch from here with restore().")
        .def("restore", &Lab::restore, py::arg("state"));

    py::class_<Mesh> meshClass(m, "Mesh", "The devices, relays and bots of a mesh file's mesh: section.");
    meshClass
        .def(py::init<const std::string&, const py::object&, const py::object&, bool>(), py::arg("path_or_yaml"),
             py::arg("snapshots") = py::none(), py::arg("out") = py::none(), py::arg("update") = false)
        .def("node", &Mesh::node, py::arg("name"), "A device node by name: the same methods as a Lab.")
        .def("_log_text", &Mesh::logText)
        .def_property_readonly("now", &Mesh::now)
        .def("close", &Mesh::close, "Ends the mesh; its nodes refuse calls afterwards.");
    for (const std::string& step : steps.mesh) addStepMethod<Mesh>(meshClass, step);
}

}  // namespace

PYBIND11_MODULE(_varnel, m) {
    m.doc() = "Varnel OLED Lab from Python: the compiled part of the varnel package";
    checkFailedType = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc("varnel.CheckFailed",
                                  "A step's check failed; the message is the runner's, .frame the frame it saw.",
                                  PyExc_AssertionError, nullptr));
    m.attr("CheckFailed") = checkFailedType;
    m.attr("BUILD_IDENTITY") = DeviceState::buildIdentity();

    const StepMethods steps = stepMethods();
    std::vector<std::string> pages;
    for (int page = 0; page < Simulator::pageCount(); ++page) pages.emplace_back(Simulator::pageName(page));
    m.attr("page_names") = pages;
    m.attr("step_names") = scenario::stepNames();
    m.attr("device_steps") = steps.device;
    m.attr("mesh_steps") = steps.mesh;

    m.def("_read_snapshot", &readSnapshotPicture, py::arg("path"));
    defineExplore(m);
    m.def(
        "_write_diff",
        [](const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& expected,
           const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& actual, const std::string& path) {
            return writeDiffPng(pageBytes(expected).data(), pageBytes(actual).data(), path, runner::snapshotFactor);
        },
        py::arg("expected"), py::arg("actual"), py::arg("path"));
    addDeviceClasses(m, steps);
}
