#pragma once
// The change stream: server-sent events carrying a snapshot of every document,
// then each accepted operation in order, with a comment every 20 seconds.
#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "httpserver/stream_ticket.h"
#include "store/db.h"

namespace httpserver {
// The first copy is what first_copy.cpp cuts, not the whole store; with
// `gzip` the whole stream is compressed, each message flushed as it goes.
// Runs until the client leaves, the store drops this reader, the server stops
// or the ticket (a device's, null for the PC) is closed.
// Must run on a strand (or the one thread of its io_context): the store wakes
// it from other threads through it. The snapshot of a big store takes a while
// to encode: that runs on `background`, never on the thread that answers.
boost::asio::awaitable<void> runEventStream(boost::beast::tcp_stream& stream, store::DB& db,
                                            boost::asio::any_io_executor background,
                                            std::shared_ptr<StreamTicket> ticket = nullptr,
                                            bool gzip = false);
}  // namespace httpserver
