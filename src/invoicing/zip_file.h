#pragma once
// A ZIP archive of a few small text files, stored without compression (every reader opens it).
#include <string>
#include <vector>

namespace quelvo::invoicing {

struct ZipEntry {
  std::string name;
  std::string bytes;
};

std::string zip_archive(const std::vector<ZipEntry>& entries);

}  // namespace quelvo::invoicing
