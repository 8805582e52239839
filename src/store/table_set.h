#pragma once
// A set of the store's tables, one bit each in kTableNames' order: the tables a change wrote, the
// tables a render read. A window asks for its view again only when the two meet.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelvo::store {

inline constexpr std::array<std::string_view, 11> kTableNames = {
    "clientes", "entregas", "cobros",       "repartos",   "compras",  "movimientos",
    "config",   "meta",     "comprobantes", "receptores", "preventas"};

class TableSet {
 public:
  TableSet() = default;
  static TableSet all() { return TableSet((1u << kTableNames.size()) - 1); }
  // The set of one table; empty for a name that is not one of them.
  static TableSet of(std::string_view table);

  void add(TableSet more) { bits_ |= more.bits_; }
  bool empty() const { return bits_ == 0; }
  bool meets(TableSet other) const { return (bits_ & other.bits_) != 0; }
  bool operator==(const TableSet&) const = default;
  // The names, comma-separated in kTableNames' order.
  std::string names() const;

 private:
  explicit TableSet(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_ = 0;
};

// Notes, while it lives, every table the current thread looks up in a table store, and the tables
// behind any kept figure it reads (see note_reading), so a render can tell which tables it showed.
// Recordings nest: an inner one's tables count for the outer one too.
class ReadRecording {
 public:
  ReadRecording();
  ~ReadRecording();
  ReadRecording(const ReadRecording&) = delete;
  ReadRecording& operator=(const ReadRecording&) = delete;
  TableSet tables() const { return read_; }

 private:
  TableSet read_;
  ReadRecording* outer_;
};

// For values kept from a table's rows (a watcher's figures): reading them reads that table.
void note_reading(std::string_view table);

}  // namespace quelvo::store
