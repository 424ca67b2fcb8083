#pragma once
// Reading JSON the way the store keeps it: every number becomes a 64-bit float,
// read exactly (correctly rounded), and nesting is limited so a hostile body
// cannot exhaust the stack of the code that walks documents.
#include <boost/json/value.hpp>
#include <memory>
#include <string_view>

#include "common/status.h"

namespace store {

// Deep enough for any business record; operations nest a document one level
// below the body, snapshots two levels below the file.
inline constexpr std::size_t kMaxDocumentDepth = 500;
inline constexpr std::size_t kMaxFileDepth = kMaxDocumentDepth + 8;

// Parses the whole text as one JSON value (trailing white space allowed).
// `storage` holds the result (for example an arena shared by many parses).
Status parseJson(std::string_view text, boost::json::value& out,
                 std::size_t maxDepth = kMaxFileDepth, boost::json::storage_ptr storage = {});
// Parses the first JSON value of the text and ignores whatever follows it.
// With `storage`, `out` should use the same (the value is moved into it).
Status parseFirstJson(std::string_view text, boost::json::value& out,
                      std::size_t maxDepth = kMaxFileDepth, boost::json::storage_ptr storage = {});

// Reads one JSON value that arrives in pieces (a document of a file read a
// slice at a time), the same way parseJson does.
class PieceParser {
 public:
  explicit PieceParser(std::size_t maxDepth = kMaxDocumentDepth);
  ~PieceParser();
  PieceParser(const PieceParser&) = delete;
  PieceParser& operator=(const PieceParser&) = delete;

  // Starts a new value, built in `storage`.
  void begin(boost::json::storage_ptr storage = {});
  // Reads on from the next piece; `more` is false when no text follows it.
  // Gives how much of the piece it used: all of it until the value ends.
  std::size_t write(std::string_view piece, bool more, Status& error);
  bool done() const;
  boost::json::value release();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
