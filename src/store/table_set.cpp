/*
 * Converts table names to bits and back, and keeps each thread's innermost live recording, to
 * which note_reading adds. With no recording live, a noted reading is dropped.
 */
#include "store/table_set.h"

namespace quelvo::store {
namespace {

thread_local ReadRecording* recording = nullptr;
thread_local TableSet* recording_tables = nullptr;

}  // namespace

TableSet TableSet::of(std::string_view table) {
  for (std::size_t at = 0; at < kTableNames.size(); ++at)
    if (kTableNames[at] == table) return TableSet(1u << at);
  return {};
}

std::string TableSet::names() const {
  std::string out;
  for (std::size_t at = 0; at < kTableNames.size(); ++at) {
    if ((bits_ & (1u << at)) == 0) continue;
    if (!out.empty()) out += ',';
    out += kTableNames[at];
  }
  return out;
}

ReadRecording::ReadRecording() : outer_(recording) {
  recording = this;
  recording_tables = &read_;
}

ReadRecording::~ReadRecording() {
  // Recordings must end in the reverse order of their start, or the thread would point at the
  // wrong one.
  recording = outer_;
  recording_tables = outer_ ? &outer_->read_ : nullptr;
  if (outer_) outer_->read_.add(read_);
}

void note_reading(std::string_view table) {
  if (recording_tables) recording_tables->add(TableSet::of(table));
}

}  // namespace quelvo::store
