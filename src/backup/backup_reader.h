#pragma once
// Reading a file chosen to be opened as a backup: the text into a document, the document into
// the typed backup the restore writes. Every failure is one of the messages shown at the foot of
// the module list; reading changes nothing.
#include <array>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/backup_document.h"

namespace quelvo::backup {

// Past this a file is refused as too large. It only guards against a file that could never be a
// backup: every backup this program writes, years of data included, stays far below it.
inline constexpr std::size_t kLargestBackupFile = 2'000'000'000;

struct FileReading {
  boost::json::value document;  // null on failure
  std::string error;            // empty when read
};

// Drops one byte-order mark, trims, and parses the JSON after the "QUELVO n" header line (or the
// whole text when it starts with "{").
FileReading read_file_text(std::string_view text, std::size_t largest = kLargestBackupFile);

struct Account {
  std::string id;
  std::string nombre;
  std::string rol;
  bool activo = true;
  boost::json::array areas;
  std::string hash;
};

// A backup as it is restored: every record `synced`, no sensitive field left.
struct Backup {
  std::string creado;
  double version = 1;
  boost::json::object config;   // the settings extract
  boost::json::object empresa;  // the company extract
  std::optional<boost::json::object> numeracion;
  std::optional<boost::json::object> catalogo;  // vendedores, precios, proveedores
  std::optional<std::vector<Account>> cuentas;
  std::array<std::vector<boost::json::object>, kBackupTables.size()> tables;
};

enum class FileKind { respaldo, carga, lista };

struct BackupReading {
  FileKind kind = FileKind::respaldo;
  std::optional<Backup> backup;  // for respaldo only
  std::string error;             // empty when read
};

// The file dispatcher followed by the backup reader. The old phone files are recognised by their
// markers so that the restore can refuse them with its own message.
BackupReading read_backup_file(std::string_view text, std::size_t largest = kLargestBackupFile);

}  // namespace quelvo::backup
