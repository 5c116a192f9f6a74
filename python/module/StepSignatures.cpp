#include "python/module/StepSignatures.h"

#include <algorithm>

namespace {

// Duration: "3s", "250ms", "2min" or a datetime.timedelta; Moment: seconds since 1970, an ISO text
// or an aware datetime.datetime (the names are the stub's).
constexpr StepSignature device[] = {
    {"wait", "duration: Duration", "Simulated time passes in ticks; nothing is drawn on the way, one frame at the end."},
    {"key", "*names: str | list[str], name: str | None = None, times: int | None = None",
     "Joystick keys up, down, left, right, enter, and menu (one MENU click); each key is followed by 40 ms."},
    {"menu", "clicks: int", "N physical MENU clicks (1 to 20), then time until the click window has closed and its action ran."},
    {"menu_level", "level: str", "The raw MENU level, 'pressed' or 'released'; no time passes."},
    {"event", "name: str", "One of the 24 test events by name, e.g. 'rx-packet'."},
    {"receive",
     "text: str | None = None, channel: str = 'Public', authenticated: bool = False, transport: bool = False, "
     "query: bool = False, **from_: str",
     "A simulated reception; `from` (a Python keyword) is given as **{'from': 'ANNA'}."},
    {"channel", "slot: int, name: str", "Renames channel slot 0 to 7 of the message back-end."},
    {"noise", "dbm: int", "Noise floor in dBm, -200 to 0 (0 means unknown)."},
    {"motion", "fix: bool, course: float | None = None, speed: float | None = None, age: Duration = '0s'",
     "The GNSS sample: fix, course in degrees, speed in knots, age of the fix."},
    {"tx_failure", "fail: bool", "Simulated sends fail (True) or go through (False)."},
    {"page", "page: str | int", "A home page by the name its menu shows or its number 0 to 12; ignored while the keys are locked."},
    {"set", "sound: bool = ..., luxembourg: bool = ..., animations: bool = ..., utc: Moment = ...",
     "Changes settings; ignored while the keys are locked (except utc)."},
    {"expect", "**queries: object", "Every named query (screen, page, locked, ...) must have this value now."},
    {"expect_text", "text: str, size: int = 1, at: tuple[int, int] | None = None",
     "The text, drawn with the device's own font, appears in the frame (at a place, if given)."},
    {"wait_text", "text: str, timeout: Duration = '5s', size: int = 1, at: tuple[int, int] | None = None",
     "Advances tick by tick, drawing each frame, until the text appears; fails at the timeout."},
    {"wait_until", "timeout: Duration = '5s', **queries: object",
     "Advances tick by tick until every named query has its value; fails at the timeout."},
    {"snapshot", "name: str", "Compares the frame with the stored picture of this name (Lab(snapshots=...))."},
    {"capture", "start: str, factor: int = 4",
     "capture('tour') starts an animated GIF of the display, capture('stop') writes it to out as tour.gif."},
    {"home", "", "Shows the home screen."},
    {"splash", "", "Restarts the splash."},
    {"preview", "", "Shows the message preview with a demo entry."},
    {"reset", "", "The RESET key: a normal reset that keeps the settings; the splash runs."},
    {"demo_message", "", "Stores the demo message in the inbox, as the window does at launch."},
    {"stress_text", "", "Fills the node name and an inbox entry with the longest texts."},
};

constexpr StepSignature mesh[] = {
    {"expect_radio", "**counts: object",
     "Checks counts over the radio log so far: sent, lost, collisions, dropped, sent_by={NAME: n}, heard_by={NAME: n}."},
    {"move", "node: str, to: tuple[float, float]", "Puts a node elsewhere; packets sent from then on see the new distance."},
    {"link", "between: tuple[str, str], mode: str = ..., loss: float = ...", "Changes the rule for one pair, as in links:."},
    {"switch_off", "node: str", "Switches the node's radio off: it sends nothing and hears nothing."},
    {"switch_on", "node: str", "Switches the node's radio on again."},
    {"wait", "duration: Duration", "The whole mesh goes on for this long."},
};

}  // namespace

std::span<const StepSignature> deviceStepSignatures() { return device; }
std::span<const StepSignature> meshStepSignatures() { return mesh; }

namespace {

// The row's parameters, split at the commas outside brackets, each without its type.
struct Written {
    std::string name;     // with its * or **
    std::string byDefault;  // as written after '=', or empty
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<Written> written(const StepSignature& row) {
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    for (const char c : std::string(row.parameters)) {
        depth += (c == '[' || c == '(') - (c == ']' || c == ')');
        if (c == ',' && depth == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!trimmed(part).empty()) parts.push_back(part);
    std::vector<Written> result;
    for (const std::string& each : parts) {
        const size_t equals = each.find('=');
        const std::string head = each.substr(0, equals);
        result.push_back({trimmed(head.substr(0, head.find(':'))),
                          equals == std::string::npos ? std::string() : trimmed(each.substr(equals + 1))});
    }
    return result;
}

}  // namespace

std::vector<StepParameter> parameters(const StepSignature& row) {
    std::vector<StepParameter> result;
    for (const Written& each : written(row)) {
        if (each.name.rfind("**", 0) == 0) result.push_back({each.name.substr(2), StepParameter::Kind::Keywords});
        else if (each.name.rfind('*', 0) == 0) result.push_back({each.name.substr(1), StepParameter::Kind::Variadic});
        else result.push_back({each.name, StepParameter::Kind::Plain});
    }
    return result;
}

std::string textSignature(const StepSignature& row) {
    std::string text = std::string(row.step) + "(self";
    for (const Written& each : written(row)) {
        // A default of ... means "not given"; the signature shows it as None.
        const std::string shown = each.byDefault == "..." ? "None" : each.byDefault;
        text += ", " + each.name + (shown.empty() ? "" : "=" + shown);
    }
    return text + ")\n--\n\n";
}

const StepSignature* signatureOf(const std::string& step) {
    std::string name = step;
    std::replace(name.begin(), name.end(), '-', '_');
    for (const auto rows : {deviceStepSignatures(), meshStepSignatures()}) {
        for (const StepSignature& row : rows) {
            if (name == row.step) return &row;
        }
    }
    return nullptr;
}
