// A small HTTP/1.1 server on 127.0.0.1 for tests: one answer per request from a handler, served on
// its own thread with bounded waits, stopped by its destructor.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct HttpAnswer {
  int status = 200;
  // Sent in key order, one value per name; Answer adds Content-Length and Connection itself.
  std::map<std::string, std::string> headers;
  std::string body;
  int delayMs = 0;       // wait before answering (bounded by the server's stop)
  bool silent = false;   // read the request and never answer
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpAnswer(const std::string& path)>;
  // The handler is called on worker threads, several at once if requests overlap, so state it
  // shares needs its own locking.
  explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which getsockname reads back below.
    a.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 16);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, so the socket is listening and port_ is set before Serve runs.
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: stop_ ends the waits, joining thread_ means workers_ can no longer grow,
  // and listen_ is closed once nothing polls it.
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    for (auto& t : workers_) t.join();
    close(listen_);
  }
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requests() const { return requests_; }

 private:
  void Serve() {
    // At most a minute of serving, whatever the test does.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{listen_, POLLIN, 0};
      // The 20 ms timeout lets the loop recheck stop_ while no client connects.
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, fd] { Answer(fd); });
    }
  }
  // Sleeps in 10 ms steps and returns true once stop_ is seen. 25 ms takes three steps, so 30 ms;
  // 0 just returns stop_.
  bool WaitStop(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (stop_) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return stop_;
  }
  void Answer(int fd) {
    std::string request;
    char buf[4096];
    // Reads until the blank line ending the headers. Each poll or read uses one try, so a mute
    // client is given up after about 2 s.
    for (int tries = 0; tries < 200 && request.find("\r\n\r\n") == std::string::npos; ++tries) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) {
        if (stop_) break;
        continue;
      }
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // Counts silent, delayed and incomplete requests too, before the handler runs.
    ++requests_;
    std::string path = "/";
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters give "/a".
    if (auto sp = request.find(' '); sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    HttpAnswer a = handler_(path);
    if (a.silent) {
      // Holds the connection open without a reply for up to 30 s or until stop.
      WaitStop(30000);
    } else if (!WaitStop(a.delayMs) || a.delayMs == 0) {
      std::string head = "HTTP/1.1 " + std::to_string(a.status) + " " + (a.status == 200 ? "OK" : "Not Found") + "\r\n";
      for (auto& [k, v] : a.headers) head += k + ": " + v + "\r\n";
      head += "Content-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n";
      std::string all = head + a.body;
      size_t sent = 0;
      while (sent < all.size() && !stop_) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error return instead of a SIGPIPE.
        ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
    }
    close(fd);
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
};

}  // namespace testing_support
