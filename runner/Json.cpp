#include "runner/Json.h"

#include <cstdlib>

namespace runner {

const JsonValue* JsonValue::member(const std::string& name) const {
    for (const auto& [key, value] : members) {
        if (key == name) return &value;
    }
    return nullptr;
}

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    ParsedJson read() {
        ParsedJson parsed;
        if (value(parsed.value, 0)) {
            skipSpace();
            if (at_ < text_.size()) fail("more after the value");
        }
        if (!problem_.empty()) parsed.problem = "byte " + std::to_string(at_ + 1) + ": " + problem_;
        return parsed;
    }

private:
    static constexpr int maxDepth = 64;
    const std::string& text_;
    size_t at_ = 0;
    std::string problem_;

    bool fail(const std::string& problem) {
        if (problem_.empty()) problem_ = problem;
        return false;
    }
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(const char* expected) {
        const std::string w = expected;
        if (text_.compare(at_, w.size(), w) != 0) return fail("not a JSON value");
        at_ += w.size();
        return true;
    }

    bool string(std::string& out) {
        if (!take('"')) return fail("a string expected");
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) break;
            c = text_[at_++];
            switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (at_ + 4 > text_.size()) return fail("a short \\u escape");
                const unsigned long code = std::strtoul(text_.substr(at_, 4).c_str(), nullptr, 16);
                at_ += 4;
                // What jsonString escapes is below 0x20; other escapes are written as UTF-8.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default: out += c;  // \" \\ \/
            }
        }
        if (at_ == text_.size()) return fail("a string without its end");
        ++at_;
        return true;
    }

    bool value(JsonValue& out, int depth) {
        if (depth > maxDepth) return fail("nested too deeply");
        skipSpace();
        if (at_ == text_.size()) return fail("a value expected");
        const char c = text_[at_];
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return string(out.text);
        }
        if (c == '{') {
            ++at_;
            out.kind = JsonValue::Kind::Object;
            if (take('}')) return true;
            do {
                JsonMember member;
                if (!string(member.name)) return false;
                if (!take(':')) return fail("':' expected");
                if (!value(member.value, depth + 1)) return false;
                out.members.push_back(std::move(member));
            } while (take(','));
            return take('}') || fail("',' or '}' expected");
        }
        if (c == '[') {
            ++at_;
            out.kind = JsonValue::Kind::Array;
            if (take(']')) return true;
            do {
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
            } while (take(','));
            return take(']') || fail("',' or ']' expected");
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::Boolean;
            out.boolean = c == 't';
            return word(out.boolean ? "true" : "false");
        }
        if (c == 'n') return word("null");
        char* end = nullptr;
        out.number = std::strtod(text_.c_str() + at_, &end);
        if (end == text_.c_str() + at_) return fail("not a JSON value");
        out.kind = JsonValue::Kind::Number;
        at_ = static_cast<size_t>(end - text_.c_str());
        return true;
    }
};

}  // namespace

ParsedJson parseJson(const std::string& text) { return Reader(text).read(); }

}  // namespace runner
