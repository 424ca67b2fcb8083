#pragma once
// The change stream: server-sent events carrying a snapshot of every document,
// then each accepted operation in order, with a comment every 20 seconds.
#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "store/db.h"

namespace httpserver {
// Runs until the client leaves, the store drops this reader or the server stops.
// Must run on a strand (or the one thread of its io_context): the store wakes
// it from other threads through it. The snapshot of a big store takes a while
// to encode: that runs on `background`, never on the thread that answers.
boost::asio::awaitable<void> runEventStream(boost::beast::tcp_stream& stream, store::DB& db,
                                            boost::asio::any_io_executor background);
}  // namespace httpserver
