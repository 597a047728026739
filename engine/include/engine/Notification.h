#pragma once
// Named notifications posted to observers.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

class NotificationCenter {
public:
    static NotificationCenter& get();
    // `owner` identifies the observer for removal.
    void addObserver(const void* owner, const std::string& name, std::function<void(Ref*)> fn);
    void removeAllObservers(const void* owner);
    void postNotification(const std::string& name, Ref* object = nullptr);
    // How many times each name was posted (for diagnostics).
    int postedCount(const std::string& name) const;

private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void(Ref*)> fn;
    };
    std::vector<Observer> observers_;
    std::vector<std::pair<std::string, int>> counts_;
};

}  // namespace eng
