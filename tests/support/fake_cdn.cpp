/*
 * Serves canned HTTP replies on a loopback port, with one thread and one request for each
 * connection. The constructor starts the acceptor, which hands each accepted descriptor to a
 * serving thread that closes it when done. A mutex guards the replies and counts, which the test
 * and the serving threads share. Each wait for input also watches the wake pipe, which is how the
 * destructor gets blocked threads to finish before it joins them.
 */
#include "fake_cdn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "http_client.h"  // sendAll

namespace {
// Waits for `fd` to be readable or the wake pipe to close; false on the latter.
bool waitReadable(int fd, int wakeFd) {
  // Nothing is written to the pipe. Closing its write end raises a POLLHUP that stays set, so one
  // close reaches all the waiting threads.
  pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  while (poll(p, 2, -1) < 0) {
  }
  return !(p[1].revents & (POLLIN | POLLHUP)) && (p[0].revents & (POLLIN | POLLHUP | POLLERR));
}
}  // namespace

FakeCdn::FakeCdn() {
  // Close-on-exec, or a child process would hold the wake pipe open.
  if (pipe2(wakeFds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 64) != 0)
    throw std::runtime_error("fake cdn: listen");
  // The port was left at 0, so the kernel picked a free one at bind(); it is read back here.
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

FakeCdn::~FakeCdn() {
  // The order matters: the wake comes first, then the acceptor is joined so that threads_ stops
  // growing, and the descriptors close once no thread polls them.
  close(wakeFds_[1]);
  acceptor_.join();
  for (auto& t : threads_) t.join();
  close(listenFd_);
  close(wakeFds_[0]);
}

void FakeCdn::set(const std::string& path, Reply reply) {
  std::lock_guard lock(mu_);
  replies_[path] = std::move(reply);
}

int FakeCdn::requests(const std::string& path) const {
  std::lock_guard lock(mu_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

std::map<std::string, int> FakeCdn::allRequests() const {
  std::lock_guard lock(mu_);
  return counts_;
}

void FakeCdn::acceptLoop() {
  while (waitReadable(listenFd_, wakeFds_[0])) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Only the acceptor touches threads_ until the destructor has joined it.
    threads_.emplace_back([this, fd] { serve(fd); });
  }
}

void FakeCdn::serve(int fd) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && waitReadable(fd, wakeFds_[0])) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
  if (request.find("\r\n\r\n") == std::string::npos || sp1 == std::string::npos ||
      sp2 == std::string::npos) {
    close(fd);
    return;
  }
  // In "GET /a.js HTTP/1.1" the spaces are at 3 and 9, so five characters from 4 on are taken. A
  // query string stays part of the path.
  std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
  Reply reply{404, "not found", false};
  {
    // Unknown and stalled paths are counted too. The reply is copied, so a slow client does not
    // hold the lock.
    std::lock_guard lock(mu_);
    ++counts_[path];
    if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
  }
  if (reply.stall) {
    while (waitReadable(fd, wakeFds_[0]) && recv(fd, buf, sizeof buf, 0) > 0) {
    }
  } else {
    sendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) +
                    " X\r\nContent-Type: application/javascript\r\nContent-Length: " +
                    std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                    reply.body);
  }
  close(fd);
}

// Adds numbered functions until the next would not fit, then pads with spaces to exactly `size`:
// with 20 bytes left and a 29-byte piece, 20 spaces go in. `size` must cover at least the head and
// tail, because the padding is an unsigned subtraction.
std::string fakeLibrary(const std::string& global, std::size_t size) {
  std::string head = "/*! stand-in " + global + " */\n!function(e,t){\"object\"==typeof exports" +
                     "?t(exports):(e=e||self,t(e." + global +
                     "={}))}(this,function(e){\"use strict\";";
  std::string tail = "e.version=\"stand-in\"});\n";
  std::string out = head;
  for (int i = 0;; ++i) {
    std::string piece =
        "e.f" + std::to_string(i) + "=function(t){return t*" + std::to_string(i) + "};";
    if (out.size() + piece.size() + tail.size() > size) break;
    out += piece;
  }
  out.append(size - tail.size() - out.size(), ' ');
  return out + tail;
}
