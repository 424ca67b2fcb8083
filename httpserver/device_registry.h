#pragma once
// Which devices other than the PC may use the shop's data. A device asks once
// under a name and is shown a short code; the owner, on the PC, compares the
// code and approves or rejects the request. Approval makes the secret the
// device holds in its cookie valid; only the secret's hash is kept, in the file
// "dispositivos.json" of the data folder (outside the document map, so no
// change stream or export ever carries it). Requests waiting for the owner
// live in memory only: an unapproved device can never make the server write.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "httpserver/request_pacer.h"
#include "httpserver/stream_ticket.h"

namespace httpserver {

enum class DeviceAccess { None, Pending, Approved };

struct DeviceStatus {
  DeviceAccess access = DeviceAccess::None;
  std::string name;  // as the device gave it
  std::string code;  // pending only: the code the owner compares
  std::string uid;   // the user id the device's records carry
};

// A refused request: the HTTP status and a sentence for the user.
struct DeviceRefusal {
  int status = 400;
  std::string message;
};

class DeviceRegistry {
 public:
  using Clock = std::function<std::int64_t()>;               // Unix milliseconds
  using Random = std::function<Status(void*, std::size_t)>;  // secure random bytes
  using StreamTicketPtr = std::shared_ptr<StreamTicket>;

  static constexpr std::size_t kMaxNameChars = 60;
  // Requests from one address are paced; an address keeps its newest few
  // waiting; beyond the total the address with the most gives up its oldest.
  // Unanswered requests go after an hour (the person is at the counter while
  // the owner answers).
  static constexpr std::size_t kRequestsPerAddress = 5;
  static constexpr std::int64_t kRequestWindowMs = 60 * 1000;
  static constexpr std::size_t kMaxPendingPerAddress = 3;
  static constexpr std::size_t kMaxPending = 60;
  static constexpr std::int64_t kPendingLifeMs = 60LL * 60 * 1000;

  // `file` keeps the approved devices. Nothing is read until load().
  DeviceRegistry(std::string file, Clock clock, Random random);
  // Reads the approved devices; a missing file means none. A damaged file is
  // set aside (never written over), the copy kept before the last change
  // is used in its place, and the owner gets a notice; an error when no
  // usable list was found.
  Status load();
  // Sentences for the owner about what load() found (Spanish, whole).
  std::vector<std::string> notices();

  // What the holder of `secret` (the cookie's value, "" without one) may do.
  // An approved device's use is noted (its last use).
  DeviceStatus status(std::string_view secret);
  // Whether the holder of `secret` is approved, without noting a use.
  bool isApproved(std::string_view secret);

  // A device asks to be approved under `name` as the person `uid`; refused
  // (409) while another approved device is that person, (429) when its address
  // asked too often. A request never changes once made: asking again under
  // another name or person replaces it with a new one (new id, code and secret). `secret` is its cookie's value;
  // `address` where the request came from. A device without a request of its
  // own gets a new secret in `newSecret`, for its cookie.
  std::optional<DeviceRefusal> request(std::string_view secret, std::string_view name,
                                       std::string_view uid, std::string_view address,
                                       DeviceStatus& result, std::string& newSecret);

  // The owner's answers, by the request's or the device's id. A refusal when
  // the id is not (or no longer) there, the person it claims has another
  // approved device (409), or the file could not be written.
  std::optional<DeviceRefusal> approve(std::string_view id);
  std::optional<DeviceRefusal> reject(std::string_view id);
  // Ends the device's access at once: its open change streams end too. The
  // access is gone even when the file could not be written (then refused, so
  // the owner learns that it may come back after a restart).
  std::optional<DeviceRefusal> revoke(std::string_view id);

  // For the owner: {"approved":[{"id","lastUsed","name","since","uid"}],
  // "pending":[{"at","code","id","name","uid"}]}, oldest first, the last use
  // to the minute (so the list changes at most once a minute while devices
  // work). The user id a device says it is, so the owner sees whose records
  // it would get; never a secret or its hash.
  std::string listJson();

  // A change stream of the holder of `secret`; null when it is not approved.
  StreamTicketPtr openStream(std::string_view secret);

 private:
  struct Pending {
    std::string id, name, code, uid, hash, address;
    std::int64_t at = 0;
  };
  struct Approved {
    std::string id, name, uid, hash;
    std::int64_t since = 0, lastUsed = 0;
    std::int64_t savedLastUsed = 0;  // as the file has it
    std::vector<std::weak_ptr<StreamTicket>> streams;
  };

  void dropExpiredLocked(std::int64_t now);
  Approved* approvedByHashLocked(std::string_view hash);
  bool uidApprovedLocked(std::string_view uid) const;
  Pending* pendingByHashLocked(std::string_view hash);
  void noteUseLocked(Approved& device, std::int64_t now);
  Status saveLocked();
  static Status parseFile(const std::string& bytes, std::vector<Approved>& loaded);
  std::string previousCopy() const;
  std::optional<std::string> newToken(std::size_t bytes);
  std::optional<std::string> newCodeLocked();

  const std::string file_;
  const Clock clock_;
  const Random random_;
  std::mutex mu_;  // guards everything below; held across the file's writes (rare)
  std::vector<Pending> pending_;
  std::vector<Approved> approved_;
  RequestPacer pacer_{kRequestsPerAddress, kRequestWindowMs};
  std::vector<std::string> notices_;
  bool damagedInPlace_ = false;  // a damaged file that could not be set aside
  bool fileIsGood_ = true;       // the file as it stands may become the previous copy
};

// "" unless `secret` has the form the server hands out (64 hex digits); else
// its hash. Junk in a cookie is never hashed or compared.
std::string secretHash(std::string_view secret);

}  // namespace httpserver
