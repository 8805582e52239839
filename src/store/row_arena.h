#pragma once
// Memory for the rows read at opening. A large store touches a quarter of a gigabyte of fresh
// memory in a second; taking it in 2 MiB chunks, each faulted in with one call, is much cheaper
// than a page fault per 4 KiB. A chunk goes back to the system when the last row in it is
// released.
#include <cstddef>

namespace quelvo::store {

class RowArena {
 public:
  RowArena() = default;
  ~RowArena();
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;

  // Memory for one row of `bytes` (8-byte aligned), or null when the row is too large for a chunk
  // and should be allocated on its own.
  void* allocate(std::size_t bytes);
  // Releases one row allocated here, wherever its arena is now.
  static void release(void* row);

 private:
  void start_chunk();
  char* chunk_ = nullptr;
  std::size_t used_ = 0;
};

}  // namespace quelvo::store
