// HTTP GET requests that run on a small pool of worker threads and finish on the main thread: the
// result, the status, the response headers and the body reach the request at the start of a later
// frame, never inside the call. Routines wait for one with `co_await request`.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"

namespace engine::net {

struct HttpOptions {
  float connectTimeout = 10;        // seconds to reach the server
  float timeout = 30;               // seconds for the whole request
  size_t maxBytes = 16u << 20;      // a longer body fails the request
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  // Starts at once; only http and https addresses are fetched.
  static std::shared_ptr<WebRequest> Get(std::string url, HttpOptions options = {});

  const std::string& url() const { return url_; }
  Result result() const { return result_; }
  bool succeeded() const { return result_ == Result::Success; }
  long responseCode() const { return responseCode_; }
  // Empty on success; otherwise one line saying what went wrong.
  const std::string& error() const { return error_; }
  // By name, ignoring case; the last one when the server sent several.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  const std::map<std::string, std::string>& responseHeaders() const { return headers_; }
  const std::vector<uint8_t>& data() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }

  // Gives the request up: it finishes as a connection error "Request aborted" on a later frame.
  void Abort();

  struct Outcome {
    Result result = Result::ConnectionError;
    long code = 0;
    std::string error;
    std::map<std::string, std::string> headers;  // lower-case names
    std::vector<uint8_t> body;
  };
  // Main thread: the request is over.
  void Finish(Outcome o);
  std::shared_ptr<std::atomic<bool>> cancelFlag() const { return cancel_; }

 private:
  std::string url_;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::map<std::string, std::string> headers_;
  std::vector<uint8_t> body_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// The host part of an http(s) address ("https://a.b:8443/x" -> "a.b"); empty when there is none.
std::string HostOf(std::string_view url);
bool IsLoopbackHost(std::string_view host);

}  // namespace engine::net
