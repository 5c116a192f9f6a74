#include "python/module/PythonValues.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace py = pybind11;

namespace python_values {

namespace {

using Kind = scenario::Node::Kind;

scenario::Node ofKind(Kind kind) {
    scenario::Node node;
    node.kind = kind;
    return node;
}

std::string dashed(std::string key) {
    std::replace(key.begin(), key.end(), '_', '-');
    return key;
}

// Scalars as a YAML file writes them, so that the readers take them exactly as from a file.
std::string scalarText(py::handle value, const std::string& call) {
    if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "true" : "false";
    if (py::isinstance<py::str>(value)) return text(value, call);
    if (py::isinstance<py::float_>(value)) {
        const double number = value.cast<double>();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
            return std::to_string(static_cast<long long>(number));
        }
        return py::str(value).cast<std::string>();
    }
    return py::str(py::int_(py::reinterpret_borrow<py::object>(value))).cast<std::string>();
}

bool isScalar(py::handle value) {
    return py::isinstance<py::str>(value) || py::isinstance<py::bool_>(value) || py::isinstance<py::float_>(value) ||
           PyIndex_Check(value.ptr());
}

// The values Python people pass beside what a YAML line holds, as the text a file would write:
// a timedelta as milliseconds, a datetime as its UTC moment, numpy's scalars as Python's.
std::optional<py::object> asFileValue(py::handle value) {
    // By the type's own name first: most values are none of these, and importing datetime to ask
    // would cost a step a millisecond.
    const std::string_view type = Py_TYPE(value.ptr())->tp_name;
    if (type.rfind("numpy.", 0) == 0 && py::hasattr(value, "item")) return value.attr("item")();
    if (type.rfind("datetime.", 0) != 0) return std::nullopt;
    const py::module_ datetime = py::module_::import("datetime");
    if (py::isinstance(value, datetime.attr("timedelta"))) {
        const py::object microseconds = value.attr("__floordiv__")(datetime.attr("timedelta")(0, 0, 1));
        if (microseconds.attr("__mod__")(1000).cast<int64_t>() != 0) {
            throw py::value_error("a duration is whole milliseconds; got " + py::str(value).cast<std::string>());
        }
        return py::str(py::str(microseconds.attr("__floordiv__")(1000)).cast<std::string>() + "ms");
    }
    if (py::isinstance(value, datetime.attr("datetime"))) {
        if (value.attr("tzinfo").is_none() || value.attr("utcoffset")().is_none()) {
            throw py::value_error("a moment needs its time zone (datetime.timezone.utc, for instance); got " +
                                  py::str(value).cast<std::string>() + " without one");
        }
        const py::object utc = value.attr("astimezone")(datetime.attr("timezone").attr("utc"));
        return py::str(utc.attr("strftime")("%Y-%m-%dT%H:%M:%SZ"));
    }
    return std::nullopt;
}

}  // namespace

std::string text(py::handle value, const std::string& argument, bool refuseNul) {
    if (!py::isinstance<py::str>(value)) {
        throw py::type_error(argument + " takes text; got " + py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    const Py_ssize_t characters = PyUnicode_GetLength(value.ptr());
    if (!utf8) {
        PyErr_Clear();
        for (Py_ssize_t i = 0; i < characters; ++i) {
            const Py_UCS4 c = PyUnicode_ReadChar(value.ptr(), i);
            if (c >= 0xD800 && c <= 0xDFFF) {
                char code[8];
                std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
                throw py::value_error(argument + ": the text has a lone surrogate (U+" + code + ") at character " +
                                      std::to_string(i) + ", which is no character; write the character itself");
            }
        }
        throw py::value_error(argument + ": the text cannot be written as UTF-8");
    }
    std::string result(utf8, static_cast<size_t>(size));
    if (const size_t nul = result.find('\0'); refuseNul && nul != std::string::npos) {
        throw py::value_error(argument + ": a NUL character (\\x00) at character " +
                              std::to_string(std::count_if(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(nul),
                                                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) +
                              ", which a text cannot hold: it would end the text early");
    }
    return result;
}

std::string pathText(py::handle value, const std::string& argument) {
    if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value) &&
        !py::isinstance(value, py::module_::import("os").attr("PathLike"))) {
        throw py::type_error(argument + " takes a path (text or pathlib.Path); got " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
    py::object path = py::module_::import("os").attr("fspath")(value);
    if (py::isinstance<py::bytes>(path)) path = py::module_::import("os").attr("fsdecode")(path);
    std::string written = text(path, argument);
    constexpr size_t longestPath = 4096;  // PATH_MAX
    if (written.size() > longestPath) {
        throw py::value_error(argument + ": the path has " + std::to_string(written.size()) +
                              " bytes, more than a path can (" + std::to_string(longestPath) + ")");
    }
    return written;
}

scenario::Node node(py::handle value, const std::string& call) {
    if (value.is_none()) return ofKind(Kind::Null);
    PyObject* object = value.ptr();
    const bool plainScalar = PyUnicode_CheckExact(object) || PyBool_Check(object) || PyLong_CheckExact(object) ||
                             PyFloat_CheckExact(object);
    if (!plainScalar) {
        if (std::optional<py::object> plain = asFileValue(value)) return node(*plain, call);
    }
    if (isScalar(value)) return scenario::Node::scalar(scalarText(value, call));
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        scenario::Node list = ofKind(Kind::Sequence);
        for (py::handle item : value) list.items.push_back(node(item, call));
        return list;
    }
    if (py::isinstance<py::dict>(value)) {
        scenario::Node map = ofKind(Kind::Map);
        for (auto [key, item] : value.cast<py::dict>()) {
            if (!isScalar(key)) {
                throw py::type_error(call + ": a dict's keys are text; got " +
                                     py::str(py::type::of(key).attr("__name__")).cast<std::string>());
            }
            map.entries.emplace_back(scenario::Node::scalar(scalarText(key, call)), node(item, call));
        }
        return map;
    }
    throw py::type_error(call + ": a value of type " + py::str(py::type::of(value).attr("__name__")).cast<std::string>() +
                         " cannot be a step's value; use text, numbers, True or False, lists and dicts");
}

scenario::Node stepValue(const std::string& step, const py::args& args, const py::kwargs& kwargs,
                         const char* mainKey) {
    if (kwargs.empty()) {
        if (args.empty()) return ofKind(Kind::Null);
        if (args.size() == 1) return node(args[0], step);
        return node(args, step);
    }
    scenario::Node map = ofKind(Kind::Map);
    if (!args.empty()) {
        if (args.size() > 1 || !mainKey) {
            throw py::type_error(step + " takes " + (mainKey ? "one value beside its keywords" : "keywords or values, not both"));
        }
        map.entries.emplace_back(scenario::Node::scalar(mainKey), node(args[0], step));
    }
    for (auto [key, item] : kwargs) {
        map.entries.emplace_back(scenario::Node::scalar(dashed(key.cast<std::string>())), node(item, step));
    }
    return map;
}

scenario::Node stepNode(const std::string& step, scenario::Node value) {
    scenario::Node line = ofKind(Kind::Map);
    line.entries.emplace_back(scenario::Node::scalar(step), std::move(value));
    return line;
}

void raiseRefused(const std::vector<scenario::Diagnostic>& errors) {
    std::string message;
    bool shape = false;
    for (const scenario::Diagnostic& error : errors) {
        message += (message.empty() ? "" : "; ") + error.message;
        for (const char* wrongShape : {"got a list", "got a map", "got nothing", "needs a value", "takes no value"}) {
            shape = shape || error.message.find(wrongShape) != std::string::npos;
        }
    }
    if (shape) throw py::type_error(message);
    throw py::value_error(message);
}

}  // namespace python_values
