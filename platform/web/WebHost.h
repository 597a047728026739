#pragma once
// The host on a web page: links open in a new tab behind the parent gate, the exit dialogue is the
// page's own, there are no adverts.
#include "engine/Host.h"

namespace platform {

class WebHost : public eng::NativeHost {
public:
    bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                  const std::string* arg) override;
    std::optional<bool> callBool(const std::string& cls, const std::string& method, const std::string& sig) override;
};

}  // namespace platform
