/*
 * Checks whether an Accept-Encoding header admits gzip, and that the start page, embedded as gzip,
 * unpacks to its HTML.
 */
#include "host/server/content_encoding.h"

#include <gtest/gtest.h>

namespace quelvo::host::server {
namespace {

// An entry that names gzip outranks the star wherever it stands: "*, gzip;q=0" refuses and "gzip,
// *;q=0" accepts. A quality of zero refuses, and names match whole, so "gzipped" is no match.
TEST(ContentEncoding, GzipOnlyWhenTheRequestTakesIt) {
  const struct {
    const char* accept_encoding;
    bool gzip;
  } cases[] = {
      {"", false},
      {"identity", false},
      {"br, deflate", false},
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"deflate, GZIP;q=0.5", true},
      {"x-gzip", true},
      {"gzip;q=0", false},
      {"gzip ; q=0.0, deflate", false},
      {"*", true},
      {"*;q=0", false},
      {"*, gzip;q=0", false},
      {"gzip, *;q=0", true},
      {"gzipped", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accepts_gzip(c.accept_encoding), c.gzip) << c.accept_encoding;
}

TEST(ContentEncoding, PlainBytesOfTheStartPageAreItsHtml) {
  const EmbeddedFile* page = find_embedded_file(kStartPage);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->gzip);
  EXPECT_TRUE(plain_bytes(*page).starts_with("<!doctype html>"));
  EXPECT_EQ(plain_bytes(*page).data(), plain_bytes(*page).data()) << "unpacked once";
}

}  // namespace
}  // namespace quelvo::host::server
