#include "scenario/read/YamlText.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

namespace scenario {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool startsWithMarker(std::string_view line, std::string_view marker) {
    return line.substr(0, marker.size()) == marker && (line.size() == marker.size() || isBlank(line[marker.size()]));
}

// The word at from, up to a blank or a flow indicator: a tag, an anchor or an alias name.
std::string_view wordAt(std::string_view line, size_t from) {
    size_t end = from;
    while (end < line.size() && !isBlank(line[end]) && line[end] != ',' && line[end] != ']' && line[end] != '}') ++end;
    return line.substr(from, end - from);
}

// The value of the digits hex digits after a \x, \u or \U escape, or -1 when they are not all there.
long hexValue(std::string_view digits, size_t count) {
    if (digits.size() < count) return -1;
    long value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = digits[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isSurrogate(long value) { return value >= 0xD800 && value <= 0xDFFF; }

// Just enough of YAML to know where a value starts, where a quoted text runs and where a block
// text's lines are; everything else is left to the readers.
class Scanner {
public:
    std::optional<Diagnostic> line(int number, std::string_view text);

private:
    std::optional<Diagnostic> escape(int number, std::string_view text, size_t& i);
    std::optional<Diagnostic> tokenStart(int number, std::string_view text, size_t& i, bool& atToken);
    std::optional<Diagnostic> lineStart(int number, std::string_view text, int indent, size_t firstNonBlank, size_t& i);
    std::optional<Diagnostic> quoted(int number, std::string_view text, size_t& i, bool& inQuote);

    char quote_ = 0;  // '"' or '\'' while a quoted text runs on
    Location quoteOpened_;
    int quoteMinIndent_ = 0;
    int blockParentIndent_ = -1;  // while a block text (| or >) runs: the indentation of its key's line
    int keyIndent_ = 0;
    int flowDepth_ = 0;
    bool content_ = false;
    bool ended_ = false;  // a "..." ended the document
    std::set<std::string, std::less<>> anchors_;
};

Diagnostic at(int line, size_t index, std::string message) { return {{line, int(index) + 1}, std::move(message)}; }

std::optional<Diagnostic> Scanner::escape(int number, std::string_view text, size_t& i) {
    const std::string_view rest = text.substr(i + 1);
    const char kind = rest.empty() ? '\0' : rest[0];
    const size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
    const long value = digits ? hexValue(rest.substr(1), digits) : -1;
    const std::string written(text.substr(i, 2 + (value >= 0 ? digits : 0)));
    if (kind == '0' || value == 0)
        return at(number, i, "the escape " + written + " is a NUL character, which a text cannot hold");
    if (isSurrogate(value)) {
        std::string hint = "write the character itself";
        const std::string_view after = rest.substr(1 + digits);
        const long low = after.size() > 1 && after[0] == '\\' && after[1] == 'u' ? hexValue(after.substr(2), 4) : -1;
        if (value < 0xDC00 && low >= 0xDC00 && low <= 0xDFFF) {
            char code[16];
            std::snprintf(code, sizeof code, "%08lX", 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
            hint += std::string(" or \\U") + code;
        }
        return at(number, i, "the escape " + written + " is half of a UTF-16 surrogate pair, not a character; " + hint);
    }
    i += 2 + (value >= 0 ? digits : 0);
    return std::nullopt;
}

// At the start of a value: quotes, tags, anchors, aliases, block texts and flow collections.
std::optional<Diagnostic> Scanner::tokenStart(int number, std::string_view text, size_t& i, bool& atToken) {
    const char c = text[i];
    const bool indicatorAlone = i + 1 == text.size() || isBlank(text[i + 1]);
    if (c == '"' || c == '\'') {
        quote_ = c;
        quoteOpened_ = {number, int(i) + 1};
        quoteMinIndent_ = keyIndent_ + 1;
        atToken = false;
        ++i;
    } else if (c == '!') {
        return at(number, i, "the tag " + std::string(wordAt(text, i)) +
                                 "; scenario files take plain values, so write the value without it");
    } else if (c == '&') {
        anchors_.emplace(wordAt(text, i + 1));
        i += 1 + wordAt(text, i + 1).size();
    } else if (c == '*') {
        const std::string_view name = wordAt(text, i + 1);
        if (!anchors_.count(name))
            return at(number, i, "the alias *" + std::string(name) + " refers to no anchor &" + std::string(name) + " above it");
        i += 1 + name.size();
        atToken = false;
    } else if ((c == '|' || c == '>') && flowDepth_ == 0) {
        int indent = 0;
        while (indent < int(text.size()) && text[indent] == ' ') ++indent;
        blockParentIndent_ = indent;
        i = text.size();  // the rest of the line is the block text's header
    } else if (c == '[' || c == '{') {
        ++flowDepth_;
        ++i;
    } else if ((c == '-' || c == '?') && indicatorAlone && flowDepth_ == 0) {
        ++i;
    } else {
        atToken = false;
    }
    return std::nullopt;
}

// A line outside a quoted text: comments, document markers, directives, tabs, and where its key sits.
std::optional<Diagnostic> Scanner::lineStart(int number, std::string_view text, int indent, size_t firstNonBlank,
                                             size_t& i) {
    if (flowDepth_ == 0 && text.substr(0, firstNonBlank).find('\t') != std::string_view::npos)
        return at(number, text.find('\t'), "a tab used for indentation; YAML indents with spaces only");
    if (startsWithMarker(text, "---")) {
        if (content_ || ended_) return at(number, 0, "a second document (---) in the file; a scenario file is one document");
        i = 3;
    } else if (startsWithMarker(text, "...")) {
        ended_ = true;
        i = text.size();
        return std::nullopt;
    } else if (text[0] == '%') {
        return at(number, 0, "the directive " + std::string(text.substr(0, text.find('#'))) +
                                 "; a scenario file takes no directives");
    } else if (ended_) {
        return at(number, firstNonBlank, "a second document after the end marker (...); a scenario file is one document");
    }
    keyIndent_ = indent;
    while (text.substr(size_t(keyIndent_)).substr(0, 2) == "- ") {
        keyIndent_ += 2;
        while (keyIndent_ < int(text.size()) && text[keyIndent_] == ' ') ++keyIndent_;
    }
    return std::nullopt;
}

// Inside a quoted text: escapes are checked and the closing quote found; false outside one.
std::optional<Diagnostic> Scanner::quoted(int number, std::string_view text, size_t& i, bool& inQuote) {
    inQuote = quote_ != 0;
    if (!inQuote) return std::nullopt;
    const char c = text[i];
    if (quote_ == '"') {
        if (c == '\\') return escape(number, text, i);
        if (c == '"') quote_ = 0;
    } else if (c == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
        ++i;
    } else if (c == '\'') {
        quote_ = 0;
    }
    ++i;
    return std::nullopt;
}

std::optional<Diagnostic> Scanner::line(int number, std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    int indent = 0;
    while (indent < int(text.size()) && text[indent] == ' ') ++indent;
    const size_t firstNonBlank = text.find_first_not_of(" \t");
    const bool blank = firstNonBlank == std::string_view::npos;
    if (blockParentIndent_ >= 0) {
        if (blank || indent > blockParentIndent_) return std::nullopt;
        blockParentIndent_ = -1;
    }
    size_t i = 0;
    if (quote_) {
        if (!blank && indent < quoteMinIndent_)
            return at(number, size_t(indent),
                      "the quoted text opened at line " + std::to_string(quoteOpened_.line) + ", column " +
                          std::to_string(quoteOpened_.column) +
                          " continues on a line indented no further than its key; indent the line further or close the quote");
    } else {
        if (blank || text[firstNonBlank] == '#') return std::nullopt;
        if (auto problem = lineStart(number, text, indent, firstNonBlank, i)) return problem;
    }
    bool atToken = !quote_;
    bool afterBlank = true;
    while (i < text.size()) {
        bool inQuote = false;
        if (auto problem = quoted(number, text, i, inQuote)) return problem;
        if (inQuote) continue;
        const char c = text[i];
        if (isBlank(c)) {
            afterBlank = true;
            ++i;
            continue;
        }
        if (c == '#' && afterBlank) break;
        afterBlank = false;
        content_ = true;
        if (atToken) {
            const size_t before = i;
            if (auto problem = tokenStart(number, text, i, atToken)) return problem;
            if (i != before) continue;
        }
        if (c == ':' && (i + 1 == text.size() || isBlank(text[i + 1]) || flowDepth_ > 0)) atToken = true;
        else if (flowDepth_ > 0 && c == ',') atToken = true;
        else if (flowDepth_ > 0 && (c == ']' || c == '}')) --flowDepth_;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Diagnostic> checkYamlText(const std::string& text) {
    Scanner scanner;
    int number = 1;
    for (size_t start = 0; start <= text.size(); ++number) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (const size_t nul = line.find('\0'); nul != std::string_view::npos)
            return at(number, nul, "a NUL character (byte 0) in the file, which a text cannot hold");
        if (auto problem = scanner.line(number, line)) return problem;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace scenario
