#include "store/row_arena.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace quelvo::store {
namespace {

constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kLargestRow = kChunkBytes / 16;

struct ChunkHeader {
  std::atomic<std::size_t> live;  // rows in the chunk, plus one while an arena still fills it
};
constexpr std::size_t kHeaderBytes = 64;

ChunkHeader* header_of(void* inside) {
  auto address = reinterpret_cast<std::uintptr_t>(inside) & ~(kChunkBytes - 1);
  return reinterpret_cast<ChunkHeader*>(address);
}

void drop(ChunkHeader* chunk) {
  if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) munmap(chunk, kChunkBytes);
}

// A chunk aligned to its own size, so any address inside it leads back to its header.
char* map_aligned_chunk() {
  void* raw =
      mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<std::uintptr_t>(raw);
  auto aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
  if (aligned > start) munmap(raw, aligned - start);
  std::size_t tail = start + 2 * kChunkBytes - (aligned + kChunkBytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + kChunkBytes), tail);
  // One call faults in the whole chunk; page by page costs far more on virtual machines. Older
  // kernels refuse the advice and fall back to ordinary faults.
  madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_POPULATE_WRITE);
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

RowArena::~RowArena() {
  if (chunk_) drop(header_of(chunk_));
}

void RowArena::start_chunk() {
  if (chunk_) drop(header_of(chunk_));
  chunk_ = map_aligned_chunk();
  new (chunk_) ChunkHeader{1};
  used_ = kHeaderBytes;
}

void* RowArena::allocate(std::size_t bytes) {
  bytes = (bytes + 7) & ~std::size_t(7);
  if (bytes > kLargestRow) return nullptr;
  if (chunk_ == nullptr || used_ + bytes > kChunkBytes) start_chunk();
  void* row = chunk_ + used_;
  used_ += bytes;
  header_of(chunk_)->live.fetch_add(1, std::memory_order_relaxed);
  return row;
}

void RowArena::release(void* row) { drop(header_of(row)); }

}  // namespace quelvo::store
