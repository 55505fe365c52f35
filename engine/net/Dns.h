// Name look-ups through the system resolver on a small pool of worker threads; the answer reaches
// the look-up on the main thread at the start of a later frame, so a resolver that hangs never holds
// a frame. A look-up the resolver has not answered within the time-out fails as timed out (a late
// answer is dropped), and a resolver that never answers holds at most kWorkers threads.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"

namespace engine::net {

class DnsLookup : public AsyncOperation {
 public:
  std::string host;
  bool succeeded = false;
  std::string error;                   // the resolver's message on failure
  std::vector<std::string> addresses;  // numeric, in the resolver's order
};
using DnsLookupPtr = std::shared_ptr<DnsLookup>;

class Dns {
 public:
  static DnsLookupPtr Resolve(std::string host);
  static constexpr size_t kWorkers = 4;
  static constexpr float kDefaultTimeout = 10;
  // Seconds of wall time a look-up waits for the resolver, its wait for a free worker included.
  static void SetTimeout(float seconds);
  // Replaces the system resolver (tests, benchmarks): runs on the worker thread, fills addresses or error.
  using Resolver = std::function<bool(const std::string& host, std::vector<std::string>& addresses, std::string& error)>;
  static void SetResolver(Resolver r);
};

}  // namespace engine::net
