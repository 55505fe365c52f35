#include "engine/net/Dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/net/NetState.h"
#include "engine/net/WebRequest.h"

namespace engine::net {

namespace {

bool SystemResolve(const std::string& host, std::vector<std::string>& out, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type getaddrinfo may list each address once per type, which would put
  // duplicates in out.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
  if (rc != 0) {
    error = gai_strerror(rc);
    return false;
  }
  for (addrinfo* a = res; a; a = a->ai_next) {
    char buf[INET6_ADDRSTRLEN] = {};
    const void* src = a->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
    if (inet_ntop(a->ai_family, src, buf, sizeof buf)) out.emplace_back(buf);
  }
  freeaddrinfo(res);
  return true;
}

bool IsNumeric(const std::string& host) {
  in_addr a4;
  in6_addr a6;
  return inet_pton(AF_INET, host.c_str(), &a4) == 1 || inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

}  // namespace

void Dns::SetResolver(Resolver r) { Net().resolver = std::move(r); }

void Dns::SetTimeout(float seconds) {
  Net().dnsTimeout = std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultTimeout;
}

DnsLookupPtr Dns::Resolve(std::string host) {
  auto lookup = std::make_shared<DnsLookup>();
  lookup->host = host;
  NetState& net = Net();
  if (host.empty()) {
    net.After(0, [lookup] {
      lookup->error = "No host name";
      lookup->isDone = true;
    });
    return lookup;
  }
  bool local = IsLoopbackHost(host) || IsNumeric(host);
  if (net.simulated && !local && !net.resolver) {
    bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    if (!offline && net.dns == DnsBehaviour::Ok) {
      net.After(0, [lookup] {
        lookup->succeeded = true;
        lookup->addresses = {"192.0.2.1"};
        lookup->progress = 1;
        lookup->isDone = true;
      });
    } else if (offline || net.dns == DnsBehaviour::Fail) {
      net.After(net.dnsDelay, [lookup] {
        lookup->error = "Name or service not known";
        lookup->isDone = true;
      });
    }
    return lookup;  // a hanging resolver never answers
  }
  Resolver resolver = net.resolver ? net.resolver : Resolver(SystemResolve);
  std::shared_ptr<Mailbox> mailbox = net.mailbox;
  const float timeout = net.dnsTimeout;
  const auto deadline = WorkerPool::Clock::now() + std::chrono::duration_cast<WorkerPool::Clock::duration>(
                                                        std::chrono::duration<double>(timeout));
  net.By(deadline, [lookup, timeout] {
    if (lookup->isDone) return;
    lookup->error = fmt::format("Name look-up timed out after {:g} seconds", timeout);
    lookup->progress = 1;
    lookup->isDone = true;
  });
  net.lookups.Submit(deadline, [lookup, host = std::move(host), resolver = std::move(resolver), mailbox] {
    std::vector<std::string> addresses;
    std::string error;
    bool ok = resolver(host, addresses, error);
    if (ok && addresses.empty()) {
      ok = false;
      error = "No address for the name";
    }
    mailbox->Post([lookup, ok, addresses = std::move(addresses), error = std::move(error)]() mutable {
      if (lookup->isDone) return;  // timed out already
      lookup->succeeded = ok;
      lookup->addresses = std::move(addresses);
      lookup->error = ok ? std::string() : std::move(error);
      lookup->progress = 1;
      lookup->isDone = true;
    });
  });
  return lookup;
}

}  // namespace engine::net
