// The service configuration reader: any text is either taken whole or refused with one error that
// keeps the values already held; the pages it yields are plain strings, the store page one address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/services/ServiceConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ServiceConfig::Reset();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  std::string hostBefore = ServiceConfig::timeHosts().front();
  if (ServiceConfig::Parse(text, "fuzz.json", why)) {
    if (ServiceConfig::timeHosts().empty()) std::abort();
    std::string page = ServiceConfig::StorePage(ServiceConfig::link("otherGamePackage"));
    if (page.find_first_of(" #\n") != std::string::npos &&
        ServiceConfig::storeAppDetailsUrl().find_first_of(" #\n") == std::string::npos)
      std::abort();  // the package id escaped its query value
  } else if (why.empty() || ServiceConfig::timeHosts().front() != hostBefore) {
    std::abort();
  }
  engine::Log::ClearCaptured();
  return 0;
}
