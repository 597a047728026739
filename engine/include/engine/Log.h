#pragma once
// The engine's log call and the trace that tools and tests read.
#include <functional>
#include <string>

namespace eng {

// Writes one formatted line to standard error and, when a trace is open, to the trace.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Reports a failed assertion through the log; the program goes on.
void logAssert(bool condition, const char* message);
// Also told of every failed assertion, after it is logged (tools that hunt faults); nullptr removes it.
void setAssertHook(std::function<void(const char* message)> hook);

namespace trace {
// Where trace events go: one JSON object (without frame/time, which are added here) per call.
using Sink = std::function<void(const std::string& jsonLine)>;
// Installs (or, with nullptr, removes) the trace sink.
void setSink(Sink sink);
bool enabled();
// Emits {"ev":<ev>, <fields>, "frame":N, "t":S}; `fields` is JSON members without braces (may be empty).
void emit(const char* ev, const std::string& fields = {});
// The clock stamped on events: frame number and seconds of game time.
void setClock(std::function<long()> frame, std::function<double()> seconds);
// JSON string literal of `s`, quotes included.
std::string quote(const std::string& s);
// Shortest decimal text of a float that reads back as the same float.
std::string num(double v);
}  // namespace trace

}  // namespace eng
