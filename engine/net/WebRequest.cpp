#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/device/DateTime.h"
#include "engine/device/Device.h"
#include "engine/net/HttpDate.h"
#include "engine/net/NetState.h"

namespace engine::net {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

struct Transfer {
  WebRequest::Outcome out;
  size_t maxBytes = 0;
  bool tooLarge = false;
  std::shared_ptr<std::atomic<bool>> cancel;
};

// libcurl reads any count other than len as an error, so returning 0 ends the transfer and
// tooLarge tells Perform why. With maxBytes 10 and 8 held, a chunk of 2 is kept and one of 3 is
// refused.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (t->out.body.size() + len > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  t->out.body.insert(t->out.body.end(), data, data + len);
  return len;
}

// Called once per header line. Names are stored in lower case for GetResponseHeader, and a
// repeated name keeps its last value. The blank closing line has no colon and is skipped.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * n);
  if (line.starts_with("HTTP/")) {
    t->out.headers.clear();  // a new response (after a redirect or "100 Continue")
  } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    t->out.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
  }
  return size * n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

WebRequest::Outcome Perform(const std::string& url, const HttpOptions& o, std::shared_ptr<std::atomic<bool>> cancel) {
  Transfer t;
  t.maxBytes = o.maxBytes;
  t.cancel = std::move(cancel);
  CURL* curl = curl_easy_init();
  if (!curl) {
    t.out.error = "Cannot start a request";
    return t.out;
  }
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // 0 would mean no limit at all.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, static_cast<long>(o.connectTimeout * 1000)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(o.timeout * 1000)));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  CURLcode rc = curl_easy_perform(curl);
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(curl);
  t.out.code = code;
  if (rc == CURLE_OK) {
    if (code >= 400) {
      t.out.result = WebRequest::Result::ProtocolError;
      t.out.error = fmt::format("HTTP/1.1 {}", code);
    } else {
      t.out.result = WebRequest::Result::Success;
    }
  } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    t.out.result = WebRequest::Result::DataProcessingError;
    t.out.error = fmt::format("The answer is larger than {} bytes", o.maxBytes);
    t.out.body.clear();
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    t.out.result = WebRequest::Result::ConnectionError;
    t.out.error = "Request aborted";
    t.out.body.clear();
  } else {
    t.out.result = WebRequest::Result::ConnectionError;
    t.out.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
    t.out.body.clear();
  }
  return t.out;
}

// Run before the worker starts, since curl_easy_init would otherwise do the global set-up itself
// and two workers could enter it together.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string HostOf(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  // An IPv6 host contains colons itself, so the brackets mark its end: "[::1]:80" gives "::1", and
  // a missing ']' gives an empty host, which Get refuses.
  if (rest.starts_with('[')) {
    size_t close = rest.find(']');
    return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
  }
  return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(std::string_view host) {
  std::string h = Lower(host);
  return h == "localhost" || h == "::1" || h.starts_with("127.");
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  auto it = headers_.find(Lower(name));
  if (it == headers_.end()) return std::nullopt;
  return it->second;
}

// The flag makes OnProgress stop a running transfer; the queued Finish completes the request even
// if the worker is slow to notice. Capturing self keeps the request alive until then.
void WebRequest::Abort() {
  if (isDone) return;
  cancel_->store(true);
  Net().After(0, [self = shared_from_this()] {
    self->Finish({WebRequest::Result::ConnectionError, 0, "Request aborted", {}, {}});
  });
}

void WebRequest::Finish(Outcome o) {
  if (isDone) return;
  result_ = o.result;
  responseCode_ = o.code;
  error_ = std::move(o.error);
  headers_ = std::move(o.headers);
  body_ = std::move(o.body);
  progress = 1;
  isDone = true;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, HttpOptions options) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  NetState& net = Net();
  std::string lower = Lower(url.substr(0, 8));
  std::string host = HostOf(url);
  if ((!lower.starts_with("http://") && !lower.starts_with("https://")) || host.empty()) {
    net.After(0, [request] {
      request->Finish({WebRequest::Result::ConnectionError, 0, "Only http and https addresses are fetched", {}, {}});
    });
    return request;
  }
  if (net.simulated && !IsLoopbackHost(host)) {
    bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    if (offline || net.web == WebBehaviour::Fail) {
      net.After(0, [request, host] {
        request->Finish({WebRequest::Result::ConnectionError, 0, "Could not resolve host: " + host, {}, {}});
      });
    } else if (net.web == WebBehaviour::Ok) {
      net.After(0, [request] {
        LocalTime now = Clock::Now();
        int64_t unix = DateTime::FromLocal(now).ToUnix(now.utcOffsetMinutes());
        request->Finish({WebRequest::Result::Success, 200, {}, {{"date", FormatHttpDate(unix)}}, {}});
      });
    } else {
      net.After(options.timeout, [request, options] {
        request->Finish({WebRequest::Result::ConnectionError, 0,
                         fmt::format("Operation timed out after {} milliseconds with 0 bytes received",
                                     static_cast<long>(options.timeout * 1000)),
                         {},
                         {}});
      });
    }
    return request;
  }
  InitCurlOnce();
  std::shared_ptr<Mailbox> mailbox = net.mailbox;
  // The whole time-out counts from now, the wait for a free worker included. libcurl keeps to what
  // is left of it; should the worker not even start in time, the caller is answered at the deadline
  // (with a little slack, so that libcurl's own, more telling error comes first when it can).
  const auto timeout = std::chrono::duration_cast<WorkerPool::Clock::duration>(
      std::chrono::duration<double>(std::isfinite(options.timeout) && options.timeout > 0 ? options.timeout : 0.001));
  const auto deadline = WorkerPool::Clock::now() + timeout;
  net.By(deadline + std::chrono::seconds(1), [request, options] {
    request->Finish({WebRequest::Result::ConnectionError, 0,
                     fmt::format("Operation timed out after {} milliseconds with 0 bytes received",
                                 static_cast<long>(options.timeout * 1000)),
                     {},
                     {}});
  });
  net.requests.Submit(deadline, [request, url = std::move(url), options, deadline, mailbox, cancel = request->cancel_] {
    if (cancel->load()) return;  // aborted while it waited; Abort answers it
    HttpOptions left = options;
    const double seconds = std::chrono::duration<double>(deadline - WorkerPool::Clock::now()).count();
    left.timeout = static_cast<float>(std::max(seconds, 0.001));
    left.connectTimeout = std::min(left.connectTimeout, left.timeout);
    WebRequest::Outcome out = Perform(url, left, cancel);
    mailbox->Post([request, out = std::move(out)]() mutable { request->Finish(std::move(out)); });
  });
  return request;
}

}  // namespace engine::net
