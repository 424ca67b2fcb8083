#pragma once
// A route's reply as the connection finally sends it: some replies come later,
// once their journal flush or their background work is done.
#include <future>

#include "httpserver/http_types.h"

inline httpserver::Response settled(httpserver::Response r) {
  if (!r.pending) return r;
  std::promise<httpserver::Response> ready;
  auto reply = ready.get_future();
  r.pending->onReady([&ready](httpserver::Response done) { ready.set_value(std::move(done)); });
  return reply.get();
}
