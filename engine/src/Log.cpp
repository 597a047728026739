/*
 * Formats log lines for stderr and, when a sink is set, also sends them out as JSON trace events.
 * An event passes through emit, which adds the frame and time from the optional clocks and hands
 * one complete line to the sink. The quoting and number helpers keep that line valid JSON and
 * serve the JSON writer too. Sink, clocks and assert hook are process-wide and may be left unset.
 */
#include "engine/Log.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
// Being local to the function, the sink is built on first use, so logging also works while other
// globals are still being constructed.
trace::Sink& sink() {
    static trace::Sink s;
    return s;
}
std::function<long()>& clockFrame() {
    static std::function<long()> f;
    return f;
}
std::function<double()>& clockSeconds() {
    static std::function<double()> f;
    return f;
}
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Formatting runs twice, once to measure and once to write. The first run uses up its argument
    // list, hence the copy.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::vector<char> buf(n > 0 ? size_t(n) + 1 : 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    va_end(ap);
    std::string line(buf.data());
    std::fprintf(stderr, "%s\n", line.c_str());
    if (trace::enabled()) trace::emit("log", "\"text\":" + trace::quote(line));
}

namespace {
std::function<void(const char*)>& assertHook() {
    static std::function<void(const char*)> h;
    return h;
}
}  // namespace

// Does not stop the program itself: after the log line and the hook, control returns to the
// caller, which must handle the bad case.
void logAssert(bool condition, const char* message) {
    if (condition) return;
    log("Assert failed: %s", message);
    if (assertHook()) assertHook()(message);
}

void setAssertHook(std::function<void(const char*)> hook) { assertHook() = std::move(hook); }

namespace trace {

void setSink(Sink s) { sink() = std::move(s); }
bool enabled() { return static_cast<bool>(sink()); }

void setClock(std::function<long()> frame, std::function<double()> seconds) {
    clockFrame() = std::move(frame);
    clockSeconds() = std::move(seconds);
}

// The fields are ready-made JSON members without braces. With no clocks set, ev "log" and fields
// "text":"hi" give {"ev":"log","text":"hi","frame":0,"t":0}.
void emit(const char* ev, const std::string& fields) {
    if (!sink()) return;
    std::string line = "{\"ev\":" + quote(ev);
    if (!fields.empty()) line += "," + fields;
    long f = clockFrame() ? clockFrame()() : 0;
    double t = clockSeconds() ? clockSeconds()() : 0;
    line += ",\"frame\":" + std::to_string(f) + ",\"t\":" + num(std::round(t * 1e6) / 1e6) + "}";
    sink()(line);
}

namespace {
// Length of the well-formed UTF-8 sequence starting at s[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0.
size_t utf8Length(const std::string& s, size_t i) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the string counts as malformed.
    auto b = [&](size_t k) { return i + k < s.size() ? (unsigned char)s[i + k] : 0u; };
    auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
    unsigned c = b(0);
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte carries the limits: after E0 it starts at A0 to exclude overlong forms,
        // after ED it stops at 9F to exclude surrogates.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return b(1) >= lo && b(1) <= hi && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return b(1) >= lo && b(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}
}  // namespace

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x80) {
            // Text from file names and decoders need not be UTF-8; the trace must be. A byte that
            // starts no well-formed sequence is written as the character of that value.
            if (size_t n = utf8Length(s, i)) {
                out.append(s, i, n);
                // The loop's own ++i steps over the last byte of the sequence.
                i += n - 1;
            } else {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

// JSON has no infinity or NaN, so those become 0. Whole numbers below 1e15 print without a
// fraction; others get the fewest digits, from 6 up, that read back as the same float. The float
// 0.1 held in a double thus prints as "0.1", and detail finer than a float may be lost.
std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char b[32];
    for (int prec = 6; prec <= 17; ++prec) {
        std::snprintf(b, sizeof b, "%.*g", prec, v);
        if (float(std::strtod(b, nullptr)) == float(v)) break;
    }
    return b;
}

}  // namespace trace
}  // namespace eng
