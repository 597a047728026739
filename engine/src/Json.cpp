/*
 * Appends JSON text to out_ as the calls come. One flag places the commas: first_ is true when the
 * next item needs none before it. Nesting is not tracked, so callers must pair each begin with its
 * end and give keys inside objects.
 */
#include "Json.h"

#include "engine/Log.h"

namespace eng {

void JsonWriter::sep() {
    if (!first_) out_ += ',';
    first_ = false;
}
void JsonWriter::beginObject() { sep(); out_ += '{'; first_ = true; }
// Clearing first_ even after an empty object gives the next sibling its comma.
void JsonWriter::endObject() { out_ += '}'; first_ = false; }
void JsonWriter::beginArray(const char* k) {
    if (k) key(k); else sep();
    out_ += '[';
    first_ = true;
}
void JsonWriter::endArray() { out_ += ']'; first_ = false; }
void JsonWriter::key(const char* k) {
    sep();
    out_ += trace::quote(k) + ":";
    first_ = true;  // the value that follows needs no separator
}
void JsonWriter::str(const char* k, const std::string& v) { key(k); out_ += trace::quote(v); first_ = false; }
void JsonWriter::num(const char* k, double v) { key(k); out_ += trace::num(v); first_ = false; }
void JsonWriter::boolean(const char* k, bool v) { key(k); out_ += v ? "true" : "false"; first_ = false; }
void JsonWriter::pair(const char* k, double a, double b) {
    key(k);
    out_ += '[';
    out_ += trace::num(a);
    out_ += ',';
    out_ += trace::num(b);
    out_ += ']';
    first_ = false;
}

}  // namespace eng
