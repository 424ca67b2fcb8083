// The compressed change stream: each message can be read whole as soon as it
// is sent, and the Accept-Encoding rules.
#include <gtest/gtest.h>
#include <zlib.h>

#include "httpserver/sse_gzip.h"

namespace {

// Inflates what has arrived so far, as a browser does with a gzip stream.
class Reader {
 public:
  Reader() { EXPECT_EQ(inflateInit2(&z_, 15 + 16), Z_OK); }
  ~Reader() { inflateEnd(&z_); }
  std::string take(const std::string& bytes) {
    std::string out;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z_.avail_in = static_cast<uInt>(bytes.size());
    char buf[4096];
    do {
      z_.next_out = reinterpret_cast<Bytef*>(buf);
      z_.avail_out = sizeof buf;
      int r = inflate(&z_, Z_SYNC_FLUSH);
      EXPECT_TRUE(r == Z_OK || r == Z_BUF_ERROR || r == Z_STREAM_END) << r;
      out.append(buf, sizeof buf - z_.avail_out);
    } while (z_.avail_out == 0);
    return out;
  }

 private:
  z_stream z_{};
};

TEST(SseGzip, EveryMessageArrivesWholeAtOnce) {
  httpserver::GzipStream gz;
  Reader reader;
  std::string big(200000, 'x');
  const std::vector<std::string> messages = {"retry: 2000\nevent: snap\ndata: {\"" + big + "\":1}\n\n",
                                             "event: op\ndata: {\"op\":\"delete\",\"path\":\"a/1\"}\n\n",
                                             ": ping\n\n", ""};
  std::size_t packed = 0;
  for (const auto& m : messages) {
    std::string bytes = gz.message(m);
    packed += bytes.size();
    EXPECT_EQ(reader.take(bytes), m);
  }
  EXPECT_LT(packed, big.size() / 20);
  // Several pieces sent as one message.
  EXPECT_EQ(reader.take(gz.messages({"event: op\n", "data: {}\n\n"})), "event: op\ndata: {}\n\n");
  // A whole body ends its stream.
  Reader whole;
  EXPECT_EQ(whole.take(httpserver::gzipWhole(big)), big);
}

TEST(SseGzip, AcceptEncoding) {
  struct Case {
    const char* header;
    bool gzip;
  } cases[] = {{"gzip, deflate, br", true}, {"deflate,GZIP", true}, {"gzip;q=0.5", true},
               {"gzip;q=0", false},        {"identity", false},    {"", false},
               {"x-gzip", false},           {"br, gzip ; q=1", true}};
  for (const Case& c : cases) EXPECT_EQ(httpserver::acceptsGzip(c.header), c.gzip) << c.header;
}

}  // namespace
