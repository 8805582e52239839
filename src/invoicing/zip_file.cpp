/*
 * Builds a ZIP archive in memory as one string. Each entry's header, name and bytes go to the
 * output while its directory record gathers in a second string, which is appended after the last
 * entry and closed by the end record.
 */
#include "invoicing/zip_file.h"

#include <array>
#include <cstdint>

namespace quelvo::invoicing {
namespace {

// The table is built on the first call and reused; it holds the result of eight bit steps for each
// byte value, so the main loop takes one step per byte.
std::uint32_t crc32(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Low byte first, as ZIP requires, whatever the machine's own order: 0x0102 is written as 02 01.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Version, flags, method (stored), time and date (1980-01-01), crc and sizes, name length.
void common_fields(std::string& out, const ZipEntry& entry, std::uint32_t crc) {
  put16(out, 20);
  put16(out, 0);
  put16(out, 0);
  put16(out, 0);
  put16(out, 0x21);
  put32(out, crc);
  // Compressed and uncompressed size, equal because the bytes are stored as they are.
  put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
  put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
  put16(out, static_cast<std::uint32_t>(entry.name.size()));
  put16(out, 0);
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& entry : entries) {
    const std::uint32_t crc = crc32(entry.bytes);
    // Taken before the header is appended, because the directory record must point at that
    // header's first byte; the first entry has 0.
    const auto offset = static_cast<std::uint32_t>(out.size());
    put32(out, 0x04034b50);
    common_fields(out, entry, crc);
    out += entry.name;
    out += entry.bytes;
    put32(directory, 0x02014b50);
    put16(directory, 20);
    common_fields(directory, entry, crc);
    put16(directory, 0);  // comment length
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += entry.name;
  }
  // Also read before appending, as the end record needs where the directory starts.
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

}  // namespace quelvo::invoicing
