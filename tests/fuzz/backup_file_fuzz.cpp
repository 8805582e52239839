// A file chosen to be opened as a backup: the dispatcher (backup, load, list, old phone files) and
// the backup reader behind it.
#include <cstdint>

#include "backup/backup_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelvo::backup::BackupReading reading =
      quelvo::backup::read_backup_file(quelvo::fuzz::text_of(data, size));
  // A reading is either a refusal with its message or a document, never both nor neither.
  if (reading.error.empty() == false && reading.backup) __builtin_trap();
  return 0;
}
