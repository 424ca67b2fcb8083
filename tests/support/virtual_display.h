#pragma once
// A screen for Windows programs under Wine: an X server without a monitor
// (Xvfb), and a hand that answers their message boxes with keys, as a person
// at the shop's PC would.
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Whether Xvfb and xdotool are on the PATH.
bool virtualDisplayInstalled();

class VirtualDisplay {
 public:
  VirtualDisplay();  // on the first free display number
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& error() const { return error_; }
  std::string name() const { return ":" + std::to_string(number_); }

 private:
  int pid_ = -1;
  int number_ = -1;
  std::string error_;
};

// Answers each new window titled `title` with the next key (xdotool names:
// "Return" for the default button, "n" for No), in order of appearance.
class DialogAnswerer {
 public:
  DialogAnswerer(std::string display, std::string title, std::vector<std::string> keys);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  int answered() const { return answered_; }

 private:
  void loop();

  std::string display_, title_;
  std::vector<std::string> keys_;
  std::set<std::string> seen_;
  std::atomic<int> answered_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
