#include "httpserver/device_registry.h"

#include <algorithm>
#include <boost/json.hpp>

#include "common/log.h"
#include "common/time_text.h"
#include "common/utf8.h"
#include "httpserver/sha256.h"
#include "platform/platform.h"
#include "store/canonical_json.h"
#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

namespace {
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kIdBytes = 8;
constexpr std::size_t kCodeLength = 4;
// No 0/O or 1/I: the owner reads the code off a phone's screen.
constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::int64_t kSaveLastUseEveryMs = 60LL * 60 * 1000;
constexpr std::int64_t kMinute = 60 * 1000;

const char* const kBadRequest = "Pedido inválido";

bool isHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Equal texts, compared in time that does not depend on where they differ.
bool sameSecretHash(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string_view trimSpaces(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The trimmed name, or a refusal: empty, too long, not text.
std::optional<DeviceRefusal> checkName(std::string_view raw, std::string& name) {
  std::string_view text = trimSpaces(raw);
  if (text.empty()) return DeviceRefusal{400, "Escribí tu nombre."};
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t at = i;
    char32_t cp = utf8::next(text, i);
    bool replacement = cp == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD";
    if (replacement || cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
      return DeviceRefusal{400, kBadRequest};
    ++chars;
  }
  if (chars > DeviceRegistry::kMaxNameChars)
    return DeviceRefusal{400, "El nombre es muy largo: usá hasta " +
                                  std::to_string(DeviceRegistry::kMaxNameChars) + " letras."};
  name = std::string(text);
  return std::nullopt;
}

// A device id as the browser makes it: "dev-" and lower-case base 36.
bool validUid(std::string_view uid) {
  if (!uid.starts_with("dev-") || uid.size() < 5 || uid.size() > 40) return false;
  return std::all_of(uid.begin() + 4, uid.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

std::string text(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

std::int64_t number(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_double() ? static_cast<std::int64_t>(v->get_double()) : 0;
}

// A device may say it is a person who already works from another approved
// device (its user id is in every record those devices read). Approving it
// would hand it that person's records and role, so it is refused until the
// owner removes the other device's access.
const char* const kUidTaken =
    "Esa persona ya tiene acceso desde otro dispositivo. Pedile al dueño que le quite el acceso al "
    "otro en la PC (Equipo → Dispositivos) y volvé a pedirlo.";

DeviceRefusal saveRefusal() {
  return DeviceRefusal{500, "No se pudo guardar la lista de dispositivos en el disco de la PC."};
}
}  // namespace

std::string secretHash(std::string_view secret) {
  if (secret.size() != kSecretBytes * 2 || !isHex(secret)) return "";
  return sha256Hex(secret);
}

DeviceRegistry::DeviceRegistry(std::string file, Clock clock, Random random)
    : file_(std::move(file)), clock_(std::move(clock)), random_(std::move(random)) {}

namespace {
std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string devicesText(std::size_t n) {
  return n == 1 ? "1 dispositivo" : std::to_string(n) + " dispositivos";
}
}  // namespace

Status DeviceRegistry::parseFile(const std::string& bytes, std::vector<Approved>& loaded) {
  json::value v;
  Status s = store::parseJson(bytes, v);
  if (!s.ok()) return s;
  const json::value* list = v.is_object() ? v.get_object().if_contains("devices") : nullptr;
  if (!list || !list->is_array()) return Status::Error("falta la lista \"devices\"");
  for (const json::value& item : list->get_array()) {
    if (!item.is_object()) continue;
    const json::object& o = item.get_object();
    Approved d;
    d.id = text(o, "id");
    d.name = text(o, "name");
    d.uid = text(o, "uid");
    d.hash = text(o, "hash");
    d.since = number(o, "since");
    d.lastUsed = d.savedLastUsed = number(o, "lastUsed");
    if (d.id.empty() || d.hash.size() != 64) continue;
    loaded.push_back(std::move(d));
  }
  return Status::Ok();
}

Status DeviceRegistry::load() {
  std::string bytes;
  bool missing = false;
  Status s = platform::readFile(file_, bytes, &missing);
  if (missing) return Status::Ok();
  std::vector<Approved> loaded;
  if (s.ok()) s = parseFile(bytes, loaded);
  if (!s.ok()) {
    // Never written over: set aside under a name of its own, the owner told,
    // and the copy kept before the last change used in its place.
    std::string aside = file_ + ".dañado-" + compactStamp(clock_());
    Status moved = platform::renameReplace(file_, aside);
    if (!moved.ok()) moved = platform::copyFile(file_, aside);
    if (!moved.ok()) {
      aside.clear();
      damagedInPlace_ = true;  // no save may replace it
    }
    fileIsGood_ = false;  // not to become the previous copy
    std::string previous;
    std::vector<Approved> fallback;
    const bool usable = platform::readFile(previousCopy(), previous).ok() && parseFile(previous, fallback).ok();
    std::string notice = "La lista de celulares aprobados (" + baseName(file_) + ") estaba dañada";
    notice += usable ? ": se usó la copia anterior, con " + devicesText(fallback.size()) +
                           ". Si falta alguno, aprobalo de nuevo desde Equipo."
                     : " y no había una copia anterior: ningún celular tiene acceso hasta que lo apruebes de "
                       "nuevo desde Equipo.";
    if (!aside.empty()) notice += " El archivo dañado quedó guardado como " + baseName(aside) + ".";
    else notice += " No se pudo apartar el archivo dañado, así que no se va a escribir encima.";
    std::lock_guard lock(mu_);
    notices_.push_back(std::move(notice));
    if (!usable) return s;
    logError("dispositivos: se usó la copia anterior:", s);
    loaded = std::move(fallback);
  }
  std::lock_guard lock(mu_);
  approved_ = std::move(loaded);
  return Status::Ok();
}

std::vector<std::string> DeviceRegistry::notices() {
  std::lock_guard lock(mu_);
  return notices_;
}

std::string DeviceRegistry::previousCopy() const { return file_ + ".anterior"; }

// The file is written whole through a temporary file, flushed to disk and
// renamed over the old one, as the snapshot is: a power cut leaves either the
// old list or the new one. The old one stays as the previous copy, which a
// start falls back on when the file is found damaged.
Status DeviceRegistry::saveLocked() {
  if (damagedInPlace_) {
    Status s = Status::Error(baseName(file_) + " está dañado y no se pudo apartar");
    logError("dispositivos:", s);
    return s;
  }
  json::array list;
  for (const Approved& d : approved_) {
    list.push_back(json::object{{"hash", d.hash},
                                {"id", d.id},
                                {"lastUsed", static_cast<double>(d.lastUsed)},
                                {"name", d.name},
                                {"since", static_cast<double>(d.since)},
                                {"uid", d.uid}});
  }
  std::string bytes = store::toJson(json::object{{"devices", std::move(list)}});
  const std::string tmp = file_ + ".tmp";
  Status s = platform::writeFile(tmp, bytes, 0644, true);
  if (s.ok()) {
    // A second name for the list about to be replaced (a copy where links
    // are not to be had); without one the new list still goes in.
    if (fileIsGood_) {
      platform::removeFile(previousCopy());
      if (!platform::hardLink(file_, previousCopy()).ok()) platform::copyFile(file_, previousCopy());
    }
    s = platform::renameReplace(tmp, file_);
  }
  if (s.ok()) {
    std::size_t slash = file_.find_last_of("/\\");
    s = platform::syncDir(slash == std::string::npos ? "." : file_.substr(0, slash));
  }
  if (!s.ok()) {
    logError("dispositivos:", s);
    platform::removeFile(tmp);  // never left taking room on a full disk
    return s;
  }
  fileIsGood_ = true;
  for (Approved& d : approved_) d.savedLastUsed = d.lastUsed;
  return Status::Ok();
}

std::optional<std::string> DeviceRegistry::newToken(std::size_t bytes) {
  std::uint8_t buf[kSecretBytes];
  if (bytes > sizeof buf) return std::nullopt;
  Status s = random_(buf, bytes);
  if (!s.ok()) {
    logError("dispositivos:", s);
    return std::nullopt;
  }
  return hexText(buf, bytes);
}

std::optional<std::string> DeviceRegistry::newCodeLocked() {
  // A handful of tries is plenty: a few dozen requests share a million codes.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::uint8_t buf[kCodeLength];
    if (!random_(buf, sizeof buf).ok()) return std::nullopt;
    std::string code;
    for (std::uint8_t b : buf) code.push_back(kCodeAlphabet[b % kCodeAlphabet.size()]);
    bool taken = std::any_of(pending_.begin(), pending_.end(),
                             [&](const Pending& p) { return p.code == code; });
    if (!taken) return code;
  }
  return std::nullopt;
}

void DeviceRegistry::dropExpiredLocked(std::int64_t now) {
  auto old = [now](const Pending& p) { return now - p.at > kPendingLifeMs; };
  auto end = std::remove_if(pending_.begin(), pending_.end(), old);
  pending_.erase(end, pending_.end());
}

bool DeviceRegistry::uidApprovedLocked(std::string_view uid) const {
  return std::any_of(approved_.begin(), approved_.end(),
                     [&](const Approved& d) { return !d.uid.empty() && d.uid == uid; });
}

DeviceRegistry::Approved* DeviceRegistry::approvedByHashLocked(std::string_view hash) {
  for (Approved& d : approved_)
    if (sameSecretHash(d.hash, hash)) return &d;
  return nullptr;
}

DeviceRegistry::Pending* DeviceRegistry::pendingByHashLocked(std::string_view hash) {
  for (Pending& p : pending_)
    if (sameSecretHash(p.hash, hash)) return &p;
  return nullptr;
}

void DeviceRegistry::noteUseLocked(Approved& device, std::int64_t now) {
  device.lastUsed = now;
  // Written now and then, not at every request: it is only shown to the owner.
  // A failed write is logged and not tried again at every request.
  if (now - device.savedLastUsed >= kSaveLastUseEveryMs) {
    device.savedLastUsed = now;
    (void)saveLocked();
  }
}

DeviceStatus DeviceRegistry::status(std::string_view secret) {
  std::string hash = secretHash(secret);
  DeviceStatus out;
  if (hash.empty()) return out;
  std::lock_guard lock(mu_);
  const std::int64_t now = clock_();
  if (Approved* d = approvedByHashLocked(hash)) {
    noteUseLocked(*d, now);
    out.access = DeviceAccess::Approved;
    out.name = d->name;
    out.uid = d->uid;
    return out;
  }
  dropExpiredLocked(now);
  if (Pending* p = pendingByHashLocked(hash)) {
    out.access = DeviceAccess::Pending;
    out.name = p->name;
    out.code = p->code;
    out.uid = p->uid;
  }
  return out;
}

bool DeviceRegistry::isApproved(std::string_view secret) {
  std::string hash = secretHash(secret);
  if (hash.empty()) return false;
  std::lock_guard lock(mu_);
  return approvedByHashLocked(hash) != nullptr;
}

std::optional<DeviceRefusal> DeviceRegistry::request(std::string_view secret,
                                                     std::string_view rawName, std::string_view uid,
                                                     std::string_view address, DeviceStatus& result,
                                                     std::string& newSecret) {
  newSecret.clear();
  std::string name;
  if (auto refused = checkName(rawName, name)) return refused;
  if (!validUid(uid)) return DeviceRefusal{400, kBadRequest};
  std::string hash = secretHash(secret);

  std::lock_guard lock(mu_);
  const std::int64_t now = clock_();
  if (!pacer_.take(address, now))
    return DeviceRefusal{429,
                         "Pediste acceso muchas veces seguidas. Esperá un minuto y volvé a probar."};
  dropExpiredLocked(now);
  if (Approved* d = hash.empty() ? nullptr : approvedByHashLocked(hash)) {
    noteUseLocked(*d, now);
    result = DeviceStatus{DeviceAccess::Approved, d->name, "", d->uid};
    return std::nullopt;
  }
  if (uidApprovedLocked(uid)) return DeviceRefusal{409, kUidTaken};
  if (Pending* p = hash.empty() ? nullptr : pendingByHashLocked(hash)) {
    // The same device asking again (a reload): the same request. Under another
    // name or person it is another request, with its own code and id: what the
    // owner sees in the list is what approving it lets in.
    if (p->name == name && p->uid == uid) {
      result = DeviceStatus{DeviceAccess::Pending, p->name, p->code, p->uid};
      return std::nullopt;
    }
    pending_.erase(pending_.begin() + (p - pending_.data()));
  }
  // An address keeps only its newest few requests; when the list is full the
  // address with the most requests gives up its oldest, so a flood from a few
  // addresses never keeps a new device from asking.
  auto fromAddress = [this](std::string_view a) {
    return static_cast<std::size_t>(std::count_if(
        pending_.begin(), pending_.end(), [&](const Pending& p) { return p.address == a; }));
  };
  auto dropOldestOf = [this](std::string_view a) {
    auto oldest = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Pending& p) { return p.address == a; });
    if (oldest != pending_.end()) pending_.erase(oldest);
  };
  if (fromAddress(address) >= kMaxPendingPerAddress) dropOldestOf(address);
  if (pending_.size() >= kMaxPending) {
    std::string busiest;
    std::size_t most = 0;
    for (const Pending& p : pending_) {  // oldest first: ties go to the earliest flood
      std::size_t n = fromAddress(p.address);
      if (n > most) most = n, busiest = p.address;
    }
    dropOldestOf(busiest);
  }
  auto fresh = newToken(kSecretBytes);
  auto id = newToken(kIdBytes);
  auto code = newCodeLocked();
  if (!fresh || !id || !code)
    return DeviceRefusal{500, "No se pudo crear la clave del dispositivo. Probá de nuevo."};
  pending_.push_back(
      Pending{*id, name, *code, std::string(uid), sha256Hex(*fresh), std::string(address), now});
  newSecret = std::move(*fresh);
  result = DeviceStatus{DeviceAccess::Pending, name, *code, std::string(uid)};
  return std::nullopt;
}

std::optional<DeviceRefusal> DeviceRegistry::approve(std::string_view id) {
  std::lock_guard lock(mu_);
  const std::int64_t now = clock_();
  dropExpiredLocked(now);
  auto it =
      std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
  if (it == pending_.end()) return DeviceRefusal{404, "Ese pedido ya no está esperando."};
  // Two requests that claimed the same person: only the first approved gets in.
  if (uidApprovedLocked(it->uid))
    return DeviceRefusal{409,
                         "Esa persona ya tiene acceso desde otro dispositivo. Quitale el acceso "
                         "al otro antes de aprobar este."};
  Approved d;
  d.id = it->id;
  d.name = it->name;
  d.uid = it->uid;
  d.hash = it->hash;
  d.since = d.lastUsed = now;
  approved_.push_back(std::move(d));
  if (!saveLocked().ok()) {
    approved_.pop_back();  // still waiting: the owner can try again
    return saveRefusal();
  }
  pending_.erase(it);
  return std::nullopt;
}

std::optional<DeviceRefusal> DeviceRegistry::reject(std::string_view id) {
  std::lock_guard lock(mu_);
  auto it =
      std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
  if (it == pending_.end()) return DeviceRefusal{404, "Ese pedido ya no está esperando."};
  pending_.erase(it);
  return std::nullopt;
}

std::optional<DeviceRefusal> DeviceRegistry::revoke(std::string_view id) {
  std::vector<std::weak_ptr<StreamTicket>> streams;
  bool saved = true;
  {
    std::lock_guard lock(mu_);
    auto it = std::find_if(approved_.begin(), approved_.end(),
                           [&](const Approved& d) { return d.id == id; });
    if (it == approved_.end()) return DeviceRefusal{404, "Ese dispositivo ya no tiene acceso."};
    streams = std::move(it->streams);
    approved_.erase(it);
    saved = saveLocked().ok();
  }
  for (auto& weak : streams)
    if (auto ticket = weak.lock()) ticket->close();
  if (!saved)
    return DeviceRefusal{500,
                         "Se le quitó el acceso, pero no se pudo guardar en el disco de la PC: "
                         "puede volver a tenerlo si se reinicia el programa."};
  return std::nullopt;
}

std::string DeviceRegistry::listJson() {
  std::lock_guard lock(mu_);
  dropExpiredLocked(clock_());
  json::array approved, pending;
  for (const Approved& d : approved_)
    approved.push_back(json::object{{"id", d.id},
                                    {"lastUsed", isoUtc(d.lastUsed / kMinute * kMinute)},
                                    {"name", d.name},
                                    {"since", isoUtc(d.since)},
                                    {"uid", d.uid}});
  for (const Pending& p : pending_)
    pending.push_back(json::object{{"at", isoUtc(p.at)},
                                   {"code", p.code},
                                   {"id", p.id},
                                   {"name", p.name},
                                   {"uid", p.uid}});
  return store::toJson(
      json::object{{"approved", std::move(approved)}, {"pending", std::move(pending)}});
}

DeviceRegistry::StreamTicketPtr DeviceRegistry::openStream(std::string_view secret) {
  std::string hash = secretHash(secret);
  if (hash.empty()) return nullptr;
  std::lock_guard lock(mu_);
  Approved* d = approvedByHashLocked(hash);
  if (!d) return nullptr;
  noteUseLocked(*d, clock_());
  std::erase_if(d->streams, [](const std::weak_ptr<StreamTicket>& w) { return w.expired(); });
  auto ticket = std::make_shared<StreamTicket>();
  d->streams.push_back(ticket);
  return ticket;
}

}  // namespace httpserver
