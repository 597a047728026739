#pragma once
// Scene classes by name, so tools can start on any of them.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Scene;

class SceneRegistry {
public:
    using Factory = std::function<Scene*()>;
    static SceneRegistry& get();
    void add(const std::string& name, Factory f);
    // A fresh scene of the class `name`, or null if no such class is registered.
    Scene* create(const std::string& name) const;
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;
    // The scene class to start on instead of the usual first scene ("" for the usual one).
    void setStartOverride(const std::string& name) { start_ = name; }
    const std::string& startOverride() const { return start_; }

private:
    std::vector<std::pair<std::string, Factory>> entries_;
    std::string start_;
};

}  // namespace eng
