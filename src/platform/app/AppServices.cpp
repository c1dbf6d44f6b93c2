#include "platform/app/AppServices.h"

#include "platform/core/Log.h"

namespace pw {

void AppServices::quit() { quit_ = true; }

void AppServices::openURL(const std::string& address) {
    opened_.push_back(address);
    Log::info("open address: " + address);
}

void AppServices::captureScreenshot(const std::string& file, int scale) {
    screenshots_.push_back({file, scale});
}

}  // namespace pw
