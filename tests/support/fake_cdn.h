#pragma once
// A stand-in package CDN on 127.0.0.1: answers GET by path with a status and
// body set by the test, or holds the request without answering, and counts
// the requests for every path. Unknown paths answer 404.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeCdn {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;  // read the request, never answer
  };

  FakeCdn();
  ~FakeCdn();
  FakeCdn(const FakeCdn&) = delete;
  FakeCdn& operator=(const FakeCdn&) = delete;

  void set(const std::string& path, Reply reply);
  int requests(const std::string& path) const;
  // Every path asked for, with its count.
  std::map<std::string, int> allRequests() const;
  // "http://127.0.0.1:<port>", the value for TINDARO_CDN.
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void acceptLoop();
  void serve(int fd);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};  // closing the write end wakes every thread
  int port_ = 0;
  mutable std::mutex mu_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> counts_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

// A stand-in library: a UMD-shaped script of `size` bytes defining `global`.
std::string fakeLibrary(const std::string& global, std::size_t size);
