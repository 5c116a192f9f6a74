// The `varnel` module's compiled part: a Lab (one device), a Mesh and its device nodes, saved
// states. Every scenario step is a method, made here from the compiler's step table.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "frame/Frame.h"
#include "image/FrameDiff.h"
#include "image/Png.h"
#include "python/module/Explore.h"
#include "python/module/FrameArray.h"
#include "python/module/FrameText.h"
#include "python/module/PythonValues.h"
#include "python/module/Session.h"
#include "python/module/StepSignatures.h"
#include "runner/ScenarioRun.h"
#include "runner/SnapshotStore.h"
#include "scenario/Commands.h"
#include "python/module/KeptLogLines.h"
#include "runner/RadioLogFile.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/read/Compiler.h"
#include "scenario/read/MeshReader.h"
#include "scenario/Query.h"
#include "scenario/Scalars.h"
#include "scenario/TextPattern.h"
#include "scenario/read/StepReaders.h"
#include "scenario/read/ValueReader.h"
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

Node mapNode() {
    Node map;
    map.kind = Node::Kind::Map;
    return map;
}

void put(Node& map, const std::string& key, Node value) {
    map.entries.emplace_back(Node::scalar(key), std::move(value));
}

py::object checkFailedType;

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

// The rows of text a frame shows, read back with the device's font, as tuples of TextRow's fields.
py::list textRows(const uint8_t* frame) {
    py::list rows;
    for (const frame_text::Row& row : frame_text::rows(frame)) {
        rows.append(py::make_tuple(row.text, row.x, row.y, row.size, row.inverted));
    }
    return rows;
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

// A step's parameters as its signature row names them, read once when the method is made.
struct StepShape {
    std::vector<std::string> plain;  // in order
    bool variadic = false;           // *names
    bool single = false;             // one plain parameter and nothing else
};

StepShape shapeOf(const std::string& step) {
    StepShape shape;
    const StepSignature* row = signatureOf(step);
    if (!row) return shape;
    const std::vector<StepParameter> all = parameters(*row);
    for (const StepParameter& parameter : all) {
        if (parameter.kind == StepParameter::Kind::Plain) shape.plain.push_back(parameter.name);
        shape.variadic = shape.variadic || parameter.kind == StepParameter::Kind::Variadic;
    }
    shape.single = all.size() == 1 && shape.plain.size() == 1;
    return shape;
}

// A call's arguments as its signature names them, turned into the shape of the file's step: a lone
// parameter given by name is the step's value (menu(clicks=2) is `menu: 2`), several values given
// in order are its fields by name (channel(1, "Ops") is `channel: {slot: 1, name: Ops}`). Anything
// else goes on as it came, for the step's reader to take or to refuse in its own words.
std::pair<py::tuple, py::dict> byParameters(const StepShape& shape, const py::args& args, const py::kwargs& kwargs) {
    if (shape.single && args.empty() && kwargs.size() == 1 && kwargs.contains(shape.plain[0].c_str())) {
        return {py::make_tuple(kwargs[shape.plain[0].c_str()]), py::dict()};
    }
    if (!shape.variadic && args.size() > 1 && args.size() <= shape.plain.size()) {
        py::dict keywords;
        for (auto [key, value] : kwargs) keywords[key] = value;
        for (size_t i = 0; i < args.size(); ++i) {
            if (keywords.contains(shape.plain[i].c_str())) return {args, kwargs};  // given twice
            keywords[shape.plain[i].c_str()] = args[i];
        }
        return {py::tuple(), keywords};
    }
    return {args, kwargs};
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

    py::object step(const std::string& name, const StepShape& shape, const py::args& given, const py::kwargs& givenKeywords) {
        const auto [args, kwargs] = byParameters(shape, given, givenKeywords);
        Node value = python_values::stepValue(name, args, kwargs, mainKeyOf(name));
        // capture("tour") starts one, as capture("tour", factor=4) does; only "stop" stops.
        if (name == "capture" && value.kind == Node::Kind::Scalar && value.text != "stop") {
            Node start = mapNode();
            put(start, "start", std::move(value));
            value = std::move(start);
        }
        Node line = python_values::stepNode(name, std::move(value));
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
        if (name != "wait-text") return py::none();
        // Where it found the text, as find_text says.
        const scenario::Step read = on->read(line);
        const auto found = scenario::findPattern(std::get<scenario::WaitText>(read.action).pattern,
                                                 on->device(node_).buffer());
        return found ? py::object(py::make_tuple(found->first, found->second)) : py::object(py::none());
    }

    py::array_t<uint8_t> frame() { return frameArray(session()->device(node_).buffer()); }

    py::bytes png() {
        const std::vector<uint8_t> bytes = encodeGreyPng(session()->device(node_).buffer(), runner::snapshotFactor);
        return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    py::object query(py::handle given) {
        const std::string word = python_values::text(given, "query");
        const std::optional<scenario::Query> query = scenario::queryNamed(word);
        if (!query) {
            throw py::value_error("query needs one of " + scenario::joined(scenario::queryNames()) +
                                  scenario::got(Node::scalar(word), scenario::queryNames()));
        }
        return pythonValue(scenario::read(session()->device(node_), *query));
    }

    bool hasText(py::handle text, py::handle size, py::handle at) {
        const scenario::TextPattern pattern = textPattern(text, size, at, "has_text");
        return scenario::appears(pattern, session()->device(node_).buffer());
    }

    // Where the frame shows the text (its text cursor), as has_text matches it; None when nowhere.
    py::object findText(py::handle text, py::handle size, py::handle at) {
        const scenario::TextPattern pattern = textPattern(text, size, at, "find_text");
        const auto found = scenario::findPattern(pattern, session()->device(node_).buffer());
        if (!found) return py::none();
        return py::make_tuple(found->first, found->second);
    }

    py::list text() { return textRows(session()->device(node_).buffer()); }

    uint64_t now() { return session()->now(); }
    uint32_t tickMs() { return session()->tickMs(); }
    const std::string& name() const { return name_; }

    // <varnel.Lab t=12.345s screen=home page=Timezone>: what it is and where it stands.
    std::string repr(const char* kind) {
        if (!mesh_ && !owned_) return std::string("<varnel.") + kind + " closed>";
        if (mesh_ && !*mesh_) return std::string("<varnel.") + kind + " " + name_ + " of a closed mesh>";
        const std::shared_ptr<Session> on = session();
        Simulator& device = on->device(node_);
        const uint64_t ms = on->now();
        char time[32];
        std::snprintf(time, sizeof time, "%llu.%03llus", static_cast<unsigned long long>(ms / 1000),
                      static_cast<unsigned long long>(ms % 1000));
        const auto text = [&device](const char* word) {
            const scenario::Value value = scenario::read(device, *scenario::queryNamed(word));
            return value.type == scenario::Value::Type::Text ? value.text : std::to_string(value.number);
        };
        std::string shown = std::string("<varnel.") + kind + (mesh_ ? " " + name_ : "") + " t=" + time +
                            " screen=" + text("screen");
        if (text("screen") == "home") shown += std::string(" page=") + Simulator::pageName(device.pageIndex());
        return shown + ">";
    }

protected:
    // The text as expect-text's reader takes it, the call named in its messages.
    scenario::TextPattern textPattern(py::handle text, py::handle size, py::handle at, const char* call) {
        Node value = mapNode();
        put(value, "text", python_values::node(text, call));
        put(value, "size", python_values::node(size, call));
        if (!at.is_none()) put(value, "at", python_values::node(at, call));
        try {
            const scenario::Step read = session()->read(python_values::stepNode("expect-text", std::move(value)));
            return std::get<scenario::ExpectText>(read.action).pattern;
        } catch (const Session::Refused& refused) {
            python_values::raiseRefused(refused.errors);
        }
    }

    std::shared_ptr<Session> session() {
        if (!mesh_) {
            if (!owned_) throw py::value_error("the lab is closed; open another with varnel.Lab(...)");
            return owned_;
        }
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
    if (!snapshots.is_none()) result.snapshots = python_values::pathText(snapshots, "snapshots");
    if (!out.is_none()) result.out = python_values::pathText(out, "out");
    result.update = update;
    return result;
}

// Closing writes a running capture's GIF; a failure to write it is the close's failure.
void closeCapture(Session& session) {
    if (auto failure = session.stopCapture()) throw py::value_error(*failure);
}

// A Lab or Mesh collected with a capture running: its GIF is written all the same, and said.
void finishCaptureAtCollection(Session& session, const char* what) noexcept {
    const std::optional<std::string> running = session.capturing();
    if (!running) return;
    const std::optional<std::string> failure = session.stopCapture();
    const std::string message = std::string(what) + " was collected with capture \"" + *running + "\" running: " +
                                (failure ? *failure : "its GIF was written") +
                                "; stop it with capture(\"stop\") or use a with block";
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) PyErr_WriteUnraisable(nullptr);
}

// source names the file (or "<mesh text>") the opening was read from, so that its refusals say
// where, as --run's do; a Lab's opening comes from Python values and has no lines.
std::shared_ptr<Session> openSession(const Node& opening, PictureFolders pictures, const std::string& source = "") {
    try {
        return std::make_shared<Session>(opening, std::move(pictures));
    } catch (Session::Refused& refused) {
        for (scenario::Diagnostic& error : refused.errors) {
            if (!source.empty() && error.where.line > 0) error.message = scenario::formatDiagnostic(source, error);
        }
        python_values::raiseRefused(refused.errors);
    }
}

// A saved device: its bytes, checked against this build when they come from elsewhere.
struct State {
    std::vector<uint8_t> bytes;

    static State fromBytes(py::handle data) {
        State state{bytesOf(data, "State.from_bytes")};
        const std::string why = DeviceState::refusal(state.bytes);
        if (!why.empty()) throw py::value_error(why);
        return state;
    }

    // A State, or bytes, bytearray, memoryview or any other buffer of its bytes.
    static std::vector<uint8_t> bytesOf(py::handle data, const char* call) {
        if (py::isinstance<State>(data)) return data.cast<const State&>().bytes;
        if (!PyObject_CheckBuffer(data.ptr()) || py::isinstance<py::str>(data)) {
            throw py::type_error(std::string(call) + " takes a varnel.State or its bytes; got " +
                                 py::str(py::type::of(data).attr("__name__")).cast<std::string>());
        }
        const py::buffer_info buffer = py::reinterpret_borrow<py::buffer>(data).request();
        if (buffer.itemsize != 1 && !(buffer.ndim == 1 && buffer.strides[0] == buffer.itemsize)) {
            throw py::type_error(std::string(call) + " takes bytes; got a buffer of " + buffer.format + " items");
        }
        const auto* begin = static_cast<const uint8_t*>(buffer.ptr);
        return std::vector<uint8_t>(begin, begin + buffer.size * buffer.itemsize);
    }

    py::bytes data() const { return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }
};

class Lab : public Device {
public:
    Lab(const py::object& start, const py::object& tick, const py::object& snapshots, const py::object& out,
        bool update)
        : Device(openSession(opening(start, tick), folders(snapshots, out, update)), "the lab") {}
    ~Lab() override {
        if (owned_) finishCaptureAtCollection(*owned_, "a varnel.Lab");
    }

    State save() { return State{session()->save()}; }

    void restore(py::handle state) {
        const std::vector<uint8_t> bytes = State::bytesOf(state, "restore");
        if (std::string why = session()->restore(bytes); !why.empty()) throw py::value_error(why);
    }

    // Ends the lab: a running capture is written first; later calls are refused.
    void close() {
        if (!owned_) return;
        const std::shared_ptr<Session> ending = owned_;
        owned_.reset();
        closeCapture(*ending);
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
// Where a mesh came from: its opening and picture folders, shared by the mesh and its saved states.
struct MeshOrigin {
    Node opening;
    PictureFolders folders;
    std::string source;  // the file's path or "<mesh text>", for the messages
};

// A mesh's saved state: the steps it played from its opening, played again on restore (the mesh
// is deterministic, so it ends exactly where it was).
struct MeshState {
    std::shared_ptr<const MeshOrigin> origin;
    std::vector<Session::Played> played;
    uint64_t now = 0;
};

class Mesh {
public:
    Mesh(const py::object& pathOrText, const py::object& snapshots, const py::object& out, bool update,
         const py::object& radioLog)
        : origin_(std::make_shared<const MeshOrigin>(origin(pathOrText, snapshots, out, update))),
          session_(std::make_shared<std::shared_ptr<Session>>(
              openSession(origin_->opening, origin_->folders, origin_->source))),
          radioLogPath_(logFilePath(radioLog)) {
        follow(live());
    }

    MeshState save() {
        Session& session = live();
        if (session.capturing()) {
            throw py::value_error("mesh.save(): capture \"" + *session.capturing() +
                                  "\" is running; stop it with capture(\"stop\") first");
        }
        if (!session.replayable()) {
            throw py::value_error("mesh.save(): a step of this mesh was interrupted, so its steps cannot be played "
                                  "again to this point; save before an interruption or open the mesh again");
        }
        return MeshState{origin_, session.played(), session.now()};
    }

    void restore(const MeshState& state) {
        if (const auto& running = live().capturing()) {
            throw py::value_error("mesh.restore(): capture \"" + *running + "\" is running; stop it with "
                                  "capture(\"stop\") first");
        }
        if (state.origin != origin_) {
            throw py::value_error("mesh.restore(): the state was saved by another varnel.Mesh; restore it into that "
                                  "one, or open a new one with varnel.Mesh.from_state(state)");
        }
        auto fresh = openSession(origin_->opening, origin_->folders);
        follow(*fresh);  // the log starts again: the steps play from the opening
        fresh->replay(state.played);
        *session_ = std::move(fresh);
    }

    static Mesh fromState(const MeshState& state) {
        Mesh mesh(state.origin);
        mesh.restore(state);
        return mesh;
    }

    py::object step(const std::string& name, const StepShape& shape, const py::args& args, const py::kwargs& kwargs) {
        live();  // its own message when closed
        return Device(session_, std::nullopt, "the mesh").step(name, shape, args, kwargs);
    }

    Device node(py::handle given) {
        const std::string name = python_values::text(given, "node");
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
        live();  // its own message when closed
        return log_->text();
    }

    ~Mesh() {
        if (!*session_ || session_.use_count() != 1) return;
        finishCaptureAtCollection(**session_, "a varnel.Mesh");
        if (logFile_) logFile_->finish(*(*session_)->mesh());
    }

    uint64_t now() { return live().now(); }
    std::string repr() {
        if (!*session_) return "<varnel.Mesh closed>";
        const scenario::MeshPlay& play = *live().mesh();
        const uint64_t ms = live().now();
        return "<varnel.Mesh t=" + std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1) +
               "s nodes=" + std::to_string(play.mesh().size()) + " devices=" + std::to_string(play.devices().size()) + ">";
    }
    // Ends the mesh: a running capture is written, then the radio_log file with the rest of the log.
    void close() {
        if (!*session_) return;
        const std::shared_ptr<Session> ending = *session_;
        session_->reset();
        closeCapture(*ending);
        if (!logFile_) return;
        const std::shared_ptr<runner::RadioLogFile> file = std::move(logFile_);
        if (std::string why = file->finish(*ending->mesh()); !why.empty()) throw py::value_error("mesh.close(): " + why);
    }

private:
    explicit Mesh(std::shared_ptr<const MeshOrigin> origin)
        : origin_(std::move(origin)),
          session_(std::make_shared<std::shared_ptr<Session>>(openSession(origin_->opening, origin_->folders))) {
        follow(live());
    }

    std::shared_ptr<const MeshOrigin> origin_;
    MeshSession session_;
    std::shared_ptr<KeptLogLines> log_;
    std::string radioLogPath_;  // radio_log=PATH: the whole log, as --run writes it ("": none)
    std::shared_ptr<runner::RadioLogFile> logFile_;

    // A session's radio log streams as --run writes it: into radio_log's file when given, and a
    // tail of its newest lines.
    void follow(Session& session) {
        log_ = std::make_shared<KeptLogLines>();
        auto keep = [log = log_](const std::string& line) { log->add(line); };
        logFile_.reset();
        if (radioLogPath_.empty()) {
            session.mesh()->streamLog(keep);
            return;
        }
        logFile_ = runner::RadioLogFile::at(radioLogPath_);
        logFile_->attach(*session.mesh(), keep);
    }

    // radio_log=PATH: a file in a folder that exists ("" for None).
    static std::string logFilePath(const py::object& given) {
        if (given.is_none()) return "";
        const std::string path = python_values::pathText(given, "varnel.Mesh(radio_log=...)");
        const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            throw py::value_error("varnel.Mesh(radio_log=...): " + path + " is a folder; name the file to write, e.g. " +
                                  (std::filesystem::path(path) / runner::radioLogName).string());
        }
        if (!std::filesystem::is_directory(folder, error)) {
            throw py::value_error("varnel.Mesh(radio_log=...): the folder " + folder.string() + " does not exist");
        }
        return path;
    }

    Session& live() {
        if (!*session_) throw py::value_error("the mesh is closed; open it again with varnel.Mesh(...)");
        return **session_;
    }

    // The file's own opening without its steps: a mesh file's start, tick and mesh section, read
    // as --run reads a file (or its text given in its place).
    static MeshOrigin origin(const py::object& pathOrText, const py::object& snapshots, const py::object& out,
                             bool update) {
        MeshOrigin origin;
        origin.opening = opening(pathOrText, origin.source);
        origin.folders = folders(snapshots, out, update);
        return origin;
    }

    static Node opening(const py::object& pathOrText, std::string& source) {
        runner::ReadDocument read;
        if (py::isinstance(pathOrText, py::module_::import("os").attr("PathLike"))) {
            source = python_values::pathText(pathOrText, "varnel.Mesh(path_or_yaml=...)");
            read = runner::readScenarioDocument(source);
        } else if (py::isinstance<py::str>(pathOrText)) {
            // One line that names a file is a path; YAML text has a mesh: section, so a colon.
            const std::string text = python_values::text(pathOrText, "varnel.Mesh(path_or_yaml=...)", false);
            std::error_code noFile;  // a name too long for a file is no file
            const bool path = text.find('\n') == std::string::npos &&
                              (text.find(':') == std::string::npos || std::filesystem::exists(text, noFile));
            source = path ? python_values::pathText(pathOrText, "varnel.Mesh(path_or_yaml=...)") : "<mesh text>";
            read = path ? runner::readScenarioDocument(source) : runner::readScenarioText(text, source);
        } else {
            throw py::type_error("varnel.Mesh takes a path or YAML text; got " +
                                 py::str(py::type::of(pathOrText).attr("__name__")).cast<std::string>());
        }
        if (!read.failure.empty()) throw py::value_error(read.failure);
        Node document = mapNode();
        bool hasMesh = false, hasVersion = false;
        if (read.root.kind == Node::Kind::Map) {
            for (auto& [key, value] : read.root.entries) {
                if (key.text == "steps" || key.text == "name") continue;
                hasMesh = hasMesh || key.text == "mesh";
                hasVersion = hasVersion || key.text == "version";
                document.entries.emplace_back(key, value);
            }
        }
        if (!hasMesh) {
            // One line read as YAML text was most likely a path with a colon that names no file.
            const bool line = source == "<mesh text>" && read.text.find('\n') == std::string::npos;
            throw py::value_error("varnel.Mesh needs a scenario file or YAML text with a mesh: section" +
                                  (line ? "; no file is named " + scenario::quoted(read.text) : std::string()));
        }
        if (!hasVersion) put(document, "version", Node::scalar("1"));
        return document;
    }
};

// A step's method: its word with `-` as `_`, its value as the step's reader takes it, and its
// signature and summary from its row (a step without a row takes what a file's step takes).
template <class Owner, class Class>
void addStepMethods(Class& cls, const std::vector<std::string>& steps) {
    py::options options;
    options.disable_function_signatures();  // the docstring starts with the row's own signature
    for (const std::string& step : steps) {
        std::string name = step;
        std::replace(name.begin(), name.end(), '-', '_');
        const StepSignature* row = signatureOf(step);
        const std::string doc = (row ? textSignature(*row) + row->summary
                                     : name + "(self, *args, **kwargs)\n--\n\nTakes what the step takes in a file.") +
                                "\n\nThe scenario step `" + step + "`; a file writes it as `- " + step + ": ...`.";
        cls.attr(name.c_str()) = py::cpp_function(
            [step, shape = shapeOf(step)](Owner& self, py::args args, py::kwargs kwargs) {
                return self.step(step, shape, args, kwargs);
            },
            py::name(name.c_str()), py::is_method(cls), py::doc(doc.c_str()));
    }
}

py::list signatureRows(std::span<const StepSignature> rows) {
    py::list list;
    for (const StepSignature& row : rows) list.append(py::make_tuple(row.step, row.parameters, row.summary));
    return list;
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

void addDeviceClasses(py::module_& m) {
    py::class_<State>(m, "State",
                      "A device's whole saved state; bytes(state) and State.from_bytes round-trip it, pickle and copy "
                      "take it along (to xdist workers and other processes of the same build).")
        .def("__bytes__", &State::data)
        .def_static("from_bytes", &State::fromBytes, py::arg("data"),
                    "The state of these bytes (bytes, bytearray, memoryview); ValueError when they are none of this build.")
        .def("__len__", [](const State& s) { return s.bytes.size(); })
        .def("__eq__", [](const State& a, const py::object& b) -> py::object {
            if (!py::isinstance<State>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            return py::bool_(a.bytes == b.cast<const State&>().bytes);
        })
        .def("__hash__", [](const State& s) { return py::hash(s.data()); })
        .def("__repr__", [](const State& s) { return "<varnel.State " + std::to_string(s.bytes.size()) + " bytes>"; })
        .def(py::pickle([](const State& s) { return s.data(); },
                        [](const py::bytes& data) { return State::fromBytes(data); }));

    py::class_<Device> device(m, "Device", "One device: a Lab's, or a device node of a Mesh.");
    device.def_property_readonly("frame", &Device::frame, "A copy of the 64 x 128 frame, uint8, 1 = lit.")
        .def("png", &Device::png, "The frame as the bytes --run writes for a snapshot.")
        .def("query", &Device::query, py::arg("word"), "The answer of an expect query, e.g. query(\"page\").")
        .def("has_text", &Device::hasText, py::arg("text"), py::arg("size") = 1, py::arg("at") = py::none(),
             "True when the frame shows the text, matched as expect-text matches it.")
        .def("find_text", &Device::findText, py::arg("text"), py::arg("size") = 1, py::arg("at") = py::none(),
             "Where the frame shows the text, as has_text matches it: (x, y) of its text cursor, or None.")
        .def("_text", &Device::text)
        .def_property_readonly("tick_size", &Device::tickMs, "The scenario tick in milliseconds (Lab(tick=...)).")
        .def_property_readonly("now", &Device::now, "Simulated milliseconds since the start.")
        .def_property_readonly("name", &Device::name)
        .def("__repr__", [](Device& self) { return self.repr("Device"); });
    addStepMethods<Device>(device, stepMethods().device);

    py::class_<Lab, Device>(m, "Lab", "A fresh device, as a scenario file's start.")
        .def(py::init<const py::object&, const py::object&, const py::object&, const py::object&, bool>(),
             py::arg("start") = py::none(), py::arg("tick") = "16ms", py::arg("snapshots") = py::none(),
             py::arg("out") = py::none(), py::arg("update") = false)
        .def("save", &Lab::save, "The device's whole state: branch from here with restore().")
        .def("restore", &Lab::restore, py::arg("state"))
        .def("close", &Lab::close, "Ends the lab, writing a running capture first; later calls are refused.")
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](Lab& self, py::args) { self.close(); })
        .def("__repr__", [](Lab& self) { return self.repr("Lab"); });

    py::class_<Mesh> meshClass(m, "Mesh", "The devices, relays and bots of a mesh file's mesh: section.");
    meshClass
        .def(py::init<const py::object&, const py::object&, const py::object&, bool, const py::object&>(),
             py::arg("path_or_yaml"), py::arg("snapshots") = py::none(), py::arg("out") = py::none(),
             py::arg("update") = false, py::kw_only(), py::arg("radio_log") = py::none())
        .def("node", &Mesh::node, py::arg("name"), "A device node by name: the same methods as a Lab.")
        .def("_log_text", &Mesh::logText)
        .def_property_readonly("now", &Mesh::now)
        .def("close", &Mesh::close, "Ends the mesh, writing a running capture first; its nodes refuse calls afterwards.")
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](Mesh& self, py::args) { self.close(); })
        .def("__repr__", &Mesh::repr)
        .def("save", &Mesh::save, "The whole mesh's state (every node, the air, the radio log): branch from here.")
        .def("restore", &Mesh::restore, py::arg("state"),
             "Back to a state this mesh saved; its nodes go on from there.")
        .def_static("from_state", &Mesh::fromState, py::arg("state"), "A new mesh that starts where the state was saved.");
    py::class_<MeshState>(m, "MeshState",
                          "A mesh's saved state: the steps it played, played again on restore (in this process).")
        .def_property_readonly("now", [](const MeshState& s) { return s.now; }, "The simulated time it was saved at.")
        .def("__repr__", [](const MeshState& s) {
            return "<varnel.MeshState t=" + std::to_string(s.now) + "ms steps=" + std::to_string(s.played.size()) + ">";
        });
    addStepMethods<Mesh>(meshClass, stepMethods().mesh);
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
    m.attr("__version__") = VARNEL_VERSION;

    const StepMethods steps = stepMethods();
    std::vector<std::string> pages;
    for (int page = 0; page < Simulator::pageCount(); ++page) pages.emplace_back(Simulator::pageName(page));
    m.attr("page_names") = pages;
    m.attr("step_names") = scenario::stepNames();
    m.attr("device_steps") = steps.device;
    m.attr("mesh_steps") = steps.mesh;
    m.attr("device_step_signatures") = signatureRows(deviceStepSignatures());
    m.attr("mesh_step_signatures") = signatureRows(meshStepSignatures());

    m.def("_read_snapshot", &readSnapshotPicture, py::arg("path"));
    defineExplore(m);
    m.def(
        "_write_diff",
        [](const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& expected,
           const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& actual, const std::string& path) {
            return writeDiffPng(pageBytes(expected).data(), pageBytes(actual).data(), path, runner::snapshotFactor);
        },
        py::arg("expected"), py::arg("actual"), py::arg("path"));
    m.def(
        "_frame_text",
        [](const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& frame) {
            return textRows(pageBytes(frame).data());
        },
        py::arg("frame"));
    m.def(
        "_duration_ms",
        [](py::handle value) {
            const Node node = python_values::node(value, "frames");
            const std::optional<uint32_t> ms =
                node.kind == Node::Kind::Scalar ? scenario::parseDuration(node.text) : std::nullopt;
            if (!ms || *ms == 0) {
                throw py::value_error("frames needs a duration: a whole number with ms, s, min or h (e.g. 2s) or a "
                                      "datetime.timedelta" + scenario::got(node));
            }
            return *ms;
        },
        py::arg("duration"));
    m.def(
        "_png",
        [](const py::array_t<uint8_t, py::array::c_style | py::array::forcecast>& frame) {
            const std::vector<uint8_t> bytes = encodeGreyPng(pageBytes(frame).data(), runner::snapshotFactor);
            return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        },
        py::arg("frame"));
    addDeviceClasses(m);
}
