#pragma once
// A small JSON writer for trace events and tree dumps.
#include <string>

namespace eng {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray(const char* key = nullptr);
    void endArray();
    void key(const char* k);
    void str(const char* k, const std::string& v);
    void num(const char* k, double v);
    void boolean(const char* k, bool v);
    void pair(const char* k, double a, double b);
    const std::string& text() const { return out_; }

private:
    void sep();
    std::string out_;
    bool first_ = true;
};

}  // namespace eng
