#include "store/snapshot_convert.h"

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/platform.h"
#include "store/json_read.h"

namespace store {
namespace json = boost::json;

namespace {
constexpr std::size_t kSlice = 4u << 20;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The text between `pos` and the end of what is read so far, refilled a
// slice at a time from the source.
class Reader {
 public:
  // Appends the next piece to the buffer; false at the end of the text.
  using Source = std::function<bool(std::string& buf, Status& error)>;
  explicit Reader(Source source) : source_(std::move(source)) {}

  Status error;

  bool more() {
    if (eof_) return false;
    // What was read is dropped first, so the buffer stays about a slice.
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    if (!source_(buf_, error)) eof_ = true;
    return !eof_ || pos_ < buf_.size();
  }
  // The next character that is not white space, without taking it; 0 at the end.
  char peek() {
    for (;;) {
      while (pos_ < buf_.size() && isSpace(buf_[pos_])) ++pos_;
      if (pos_ < buf_.size()) return buf_[pos_];
      if (eof_ || !more()) return 0;
    }
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // A member's name.
  bool key(std::string& out) {
    if (peek() != '"') return false;
    std::size_t scan = pos_ + 1;
    bool escaped = false;
    for (;;) {
      std::size_t q = scan < buf_.size() ? buf_.find_first_of("\"\\", scan) : std::string::npos;
      if (q == std::string::npos) {
        // Not all read yet: on from where the search stopped.
        scan = std::max(scan, buf_.size());
        const std::size_t from = pos_;
        if (eof_ || !more()) return false;
        scan -= from - pos_;  // what was read before may have been dropped
        continue;
      }
      if (buf_[q] == '\\') {
        escaped = true;
        scan = q + 2;
        continue;
      }
      std::string_view quoted(buf_.data() + pos_, q + 1 - pos_);
      if (escaped) {
        json::value v;
        if (!parseJson(quoted, v, 1).ok() || !v.is_string()) return false;
        out.assign(v.get_string().data(), v.get_string().size());
      } else {
        out.assign(quoted.substr(1, quoted.size() - 2));
      }
      pos_ = q + 1;
      return true;
    }
  }
  // One value, read by `parser` across as many slices as it spans.
  bool value(PieceParser& parser, json::storage_ptr storage) {
    if (peek() == 0) return false;
    parser.begin(std::move(storage));
    for (;;) {
      Status failed;
      pos_ += parser.write(std::string_view(buf_).substr(pos_), !eof_, failed);
      if (!failed.ok()) {
        error = failed;
        return false;
      }
      if (parser.done()) return true;
      if (eof_) return false;
      more();
    }
  }
  bool atEnd() { return peek() == 0 && eof_ && error.ok(); }

 private:
  Source source_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

Status fail(Reader& r, const char* what) {
  return r.error.ok() ? Status::Error(std::string("la copia no se pudo leer: ") + what) : r.error;
}

Status convert(Reader& r, std::uint64_t& seqOut, std::vector<DocPtr>& docsOut) {
  // Each document's tree lives only until it is encoded: built in an arena
  // of its own that starts in this buffer, instead of a heap allocation per
  // value. (An arena released and used again would grow its next block each
  // time.)
  static thread_local unsigned char first[64 * 1024];
  std::optional<json::monotonic_resource> arena;
  auto storage = [&] {
    arena.emplace(first, sizeof first);
    return json::storage_ptr(&*arena);
  };
  PieceParser parser(kMaxDocumentDepth);
  // Both forms are gathered as the members come: a "docs" object, once met,
  // decides for the {"_seq","docs"} form.
  std::vector<DocPtr> plain, nested;
  bool docsSeen = false;
  std::optional<double> seqValue;
  bool seqBad = false;
  if (!r.take('{')) return fail(r, "no es un objeto JSON");
  if (!r.take('}')) {
    std::string key, path;
    for (;;) {
      if (!r.key(key) || !r.take(':')) return fail(r, "nombre de un miembro");
      if (key == "docs" && r.peek() == '{') {
        r.take('{');
        docsSeen = true;
        if (!r.take('}')) {
          for (;;) {
            if (!r.key(path) || !r.take(':')) return fail(r, "ruta de un documento");
            if (!r.value(parser, storage())) return fail(r, "documento");
            {
              json::value v = parser.release();
              nested.push_back(makeDoc(path, v));
            }
            arena.reset();
            if (r.take('}')) break;
            if (!r.take(',')) return fail(r, "separador");
          }
        }
      } else {
        if (!r.value(parser, storage())) return fail(r, "documento");
        {
          json::value v = parser.release();
          if (key == "_seq") {
            if (v.is_double() && v.get_double() >= 0) seqValue = v.get_double();
            else seqBad = true;
          }
          if (key == "docs" && !v.is_null()) return Status::Error("\"docs\" no es un objeto");
          if (!docsSeen) plain.push_back(makeDoc(key, v));
        }
        arena.reset();
      }
      if (r.take('}')) break;
      if (!r.take(',')) return fail(r, "separador");
    }
  }
  if (!r.atEnd()) return fail(r, "texto de más al final");
  std::vector<DocPtr>& sorted = docsSeen ? nested : plain;
  std::uint64_t seq = 0;
  if (docsSeen) {
    plain.clear();
    if (seqBad) return Status::Error("\"_seq\" inválido");
    seq = seqValue ? static_cast<std::uint64_t>(*seqValue) : 0;
  }
  // A repeated path keeps its last value, as a map built key by key would.
  std::stable_sort(sorted.begin(), sorted.end(), [](const DocPtr& a, const DocPtr& b) { return a->path < b->path; });
  std::size_t out = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (out > 0 && sorted[out - 1]->path == sorted[i]->path) sorted[out - 1] = std::move(sorted[i]);
    else sorted[out++] = std::move(sorted[i]);
  }
  sorted.resize(out);
  sorted.shrink_to_fit();
  seqOut = seq;
  docsOut = std::move(sorted);
  return Status::Ok();
}
}  // namespace

Status convertSnapshotFile(const std::string& file, std::uint64_t& seq, std::vector<DocPtr>& docs) {
  std::FILE* f = platform::openFile(file, "rb");
  if (!f) return Status::Error(file + ": no se pudo abrir");
  Reader r([f, &file](std::string& buf, Status& error) {
    const std::size_t at = buf.size();
    buf.resize(at + kSlice);
    const std::size_t n = std::fread(buf.data() + at, 1, kSlice, f);
    buf.resize(at + n);
    if (n == 0 && std::ferror(f)) error = Status::Error(file + ": error de lectura");
    return n > 0;
  });
  Status s = convert(r, seq, docs);
  std::fclose(f);
  return s;
}

Status convertSnapshotText(std::string_view text, std::uint64_t& seq, std::vector<DocPtr>& docs) {
  Reader r([text, at = std::size_t(0)](std::string& buf, Status&) mutable {
    if (at >= text.size()) return false;
    const std::size_t n = std::min(kSlice, text.size() - at);
    buf.append(text.substr(at, n));
    at += n;
    return true;
  });
  return convert(r, seq, docs);
}

}  // namespace store
