/*
 * Parses JSON text into Boost.JSON values in which every number is a double. The parser reports
 * what it meets to Builder, which piles finished values on a stack and folds them into arrays and
 * objects as these close. Whole texts go through parse in one call. PieceParser keeps the same
 * parser alive between calls: begin, then write until done, then release.
 */
#include "store/json_read.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <cmath>

namespace store {
namespace json = boost::json;

namespace {
// Builds a value like boost::json::parser does, but turns every number into a
// double parsed from its own text with from_chars, which rounds correctly.
struct Builder {
  // basic_parser asks its handler for these limits; -1 becomes the largest size_t, so only the
  // nesting depth is limited in practice.
  static constexpr std::size_t max_array_size = -1;
  static constexpr std::size_t max_object_size = -1;
  static constexpr std::size_t max_string_size = -1;
  static constexpr std::size_t max_key_size = -1;

  // The stack of values under construction starts in this buffer: a small
  // document (an operation's body) is read without allocating for it.
  unsigned char stackStart[1024];
  json::value_stack st{{}, stackStart, sizeof stackStart};
  json::storage_ptr storage;
  std::string number;  // digits of a number split across parts

  bool on_document_begin(json::error_code&) {
    // The storage has to be set before the first byte is parsed, because the stack takes it up
    // here for the whole value.
    st.reset(storage);
    return true;
  }
  bool on_document_end(json::error_code&) { return true; }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t n, json::error_code&) {
    // The n elements are already on top of the stack and are replaced by one array, so
    // on_array_begin has nothing to do. Objects work the same way with their keys and values.
    st.push_array(n);
    return true;
  }
  bool on_object_begin(json::error_code&) { return true; }
  bool on_object_end(std::size_t n, json::error_code&) {
    st.push_object(n);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code&) {
    st.push_string(s);
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, json::error_code&) {
    st.push_key(s);
    return true;
  }
  bool on_number_part(json::string_view s, json::error_code&) {
    number.append(s.data(), s.size());
    return true;
  }
  // Joins the last part of a number to the parts kept by on_number_part: "12" and then "34.5" give
  // 1234.5. The value the parser worked out itself is ignored. Integers beyond 2^53 lose
  // precision: 9007199254740993 becomes 9007199254740992.
  bool pushNumber(json::string_view tail, json::error_code& ec) {
    number.append(tail.data(), tail.size());
    double d = 0;
    auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), d);
    bool bad = err != std::errc() || end != number.data() + number.size() || !std::isfinite(d);
    // Cleared before the error return too, or the digits would run into the next number.
    number.clear();
    if (bad) {
      // A number outside the range of a double, such as 1e999, fails the whole parse instead of
      // being stored as infinity.
      ec = json::error::exponent_overflow;
      return false;
    }
    st.push_double(d);
    return true;
  }
  bool on_int64(std::int64_t, json::string_view s, json::error_code& ec) {
    return pushNumber(s, ec);
  }
  bool on_uint64(std::uint64_t, json::string_view s, json::error_code& ec) {
    return pushNumber(s, ec);
  }
  bool on_double(double, json::string_view s, json::error_code& ec) { return pushNumber(s, ec); }
  bool on_bool(bool b, json::error_code&) {
    st.push_bool(b);
    return true;
  }
  bool on_null(json::error_code&) {
    st.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }
};

Status parse(std::string_view text, json::value& out, std::size_t maxDepth, bool firstOnly,
             json::storage_ptr storage = {}) {
  json::parse_options opt;
  opt.max_depth = maxDepth;
  json::basic_parser<Builder> p(opt);
  p.handler().storage = std::move(storage);
  json::error_code ec;
  std::size_t used = p.write_some(false, text.data(), text.size(), ec);
  // release needs a completed value, so a parser that is not done counts as an error even when it
  // reported none.
  if (!ec && !p.done()) ec = json::error::incomplete;
  if (!ec && !firstOnly) {
    // `{"a":1} x` fails here at the x; with `firstOnly` the same text gives the object.
    for (std::size_t i = used; i < text.size(); ++i) {
      char c = text[i];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        ec = json::error::extra_data;
        break;
      }
    }
  }
  if (ec) return Status::Error(ec.message());
  // Reached only on success, so a failed parse leaves `out` as it was. When `out` uses another
  // storage, this assignment copies the value instead of moving it.
  out = p.handler().st.release();
  return Status::Ok();
}
}  // namespace

Status parseJson(std::string_view text, json::value& out, std::size_t maxDepth,
                 json::storage_ptr storage) {
  return parse(text, out, maxDepth, false, std::move(storage));
}

Status parseFirstJson(std::string_view text, json::value& out, std::size_t maxDepth,
                      json::storage_ptr storage) {
  return parse(text, out, maxDepth, true, std::move(storage));
}

struct PieceParser::Impl {
  explicit Impl(std::size_t maxDepth) : parser(options(maxDepth)) {}
  static json::parse_options options(std::size_t maxDepth) {
    json::parse_options opt;
    opt.max_depth = maxDepth;
    return opt;
  }
  json::basic_parser<Builder> parser;
};

PieceParser::PieceParser(std::size_t maxDepth) : impl_(std::make_unique<Impl>(maxDepth)) {}
// Defined here because unique_ptr can delete Impl only where the type is complete.
PieceParser::~PieceParser() = default;

void PieceParser::begin(json::storage_ptr storage) {
  impl_->parser.reset();
  impl_->parser.handler().storage = std::move(storage);
  // A value abandoned in the middle of a number leaves digits behind, which would otherwise start
  // the next number.
  impl_->parser.handler().number.clear();
}

// `error` is set only on failure, so the caller passes in an ok status. A bare number such as 12
// is not done while `more` is true, since further digits could follow.
std::size_t PieceParser::write(std::string_view piece, bool more, Status& error) {
  json::error_code ec;
  std::size_t used = impl_->parser.write_some(more, piece.data(), piece.size(), ec);
  if (ec) error = Status::Error(ec.message());
  return used;
}

bool PieceParser::done() const { return impl_->parser.done(); }

// Call only once done() is true; the value is moved off the stack.
json::value PieceParser::release() { return impl_->parser.handler().st.release(); }

}  // namespace store
