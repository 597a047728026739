#include "engine/Log.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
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

void logAssert(bool condition, const char* message) {
    if (!condition) log("Assert failed: %s", message);
}

namespace trace {

void setSink(Sink s) { sink() = std::move(s); }
bool enabled() { return static_cast<bool>(sink()); }

void setClock(std::function<long()> frame, std::function<double()> seconds) {
    clockFrame() = std::move(frame);
    clockSeconds() = std::move(seconds);
}

void emit(const char* ev, const std::string& fields) {
    if (!sink()) return;
    std::string line = "{\"ev\":" + quote(ev);
    if (!fields.empty()) line += "," + fields;
    long f = clockFrame() ? clockFrame()() : 0;
    double t = clockSeconds() ? clockSeconds()() : 0;
    line += ",\"frame\":" + std::to_string(f) + ",\"t\":" + num(std::round(t * 1e6) / 1e6) + "}";
    sink()(line);
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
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
