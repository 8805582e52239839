#pragma once
// The backup: all business data of this computer as one text, "QUELVO 1", a line feed and the
// compact JSON of the backup document. Manual backups, the security copies and the daily copies
// all write this same text.
//
// The rows of the eight record tables are written straight from the mirror's immutable rows, so a
// copy can be gathered under the application's lock in a moment (reference counts only) and
// written out after the lock is gone.
#include <array>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/row.h"
#include "store/table_store.h"

namespace quelvo::backup {

inline constexpr std::array<std::string_view, 8> kBackupTables = {
    "clientes", "entregas",    "cobros",       "repartos",
    "compras",  "movimientos", "comprobantes", "preventas"};

// Fields that never leave the computer inside a backup.
bool is_sensitive_field(std::string_view name);
void remove_sensitive_fields(boost::json::object& record);

// What a backup is made of, as the table store holds it at one moment. Empty rows stand for
// missing documents.
struct BackupSource {
  store::Row config;
  store::Row info_empresa;
  store::Row numeracion;
  store::Row catalogo;
  store::Row usuarios;
  std::array<std::vector<store::Row>, kBackupTables.size()> tables;
};

// Takes the rows as they are now; cheap, meant to run under the application's lock.
BackupSource gather_backup_source(store::TableStore& tables);

// The number of records of the eight tables.
std::size_t record_count(const BackupSource& source);

// The backup text of the source, created at `creado` (a time stamp).
std::string backup_text(const BackupSource& source, std::string_view creado);

// "Quelvo-<UTC date of creado>.quelvo".
std::string backup_file_name(std::string_view creado);

// ---- the extracts, shared with the reader ----

// nombre_n, porcentaje_n, proposito_n for accounts 1 to 4.
boost::json::object settings_extract(const boost::json::object& config);
// telefono, zona, horario, nota, cut to their limits.
boost::json::object company_extract(const boost::json::object& empresa);
// A, B, NCA and NCB as numbers, 0 when missing or not a number.
boost::json::object numbering_extract(const boost::json::object& numeracion);
// Whether a list element is a record a backup keeps: an object with a non-empty text `id`.
bool has_text_id(const boost::json::value& element);
// A kept record as it is restored: `synced`, without sensitive fields.
void clean_record(boost::json::object& record);
// The elements that are objects with a text `id`, each `synced` and without sensitive fields.
boost::json::array clean_record_list(const boost::json::value& list);
// The users with a name, a role and a proper access digest, as the backup keeps them (the digest
// under `firma`).
boost::json::array accounts_extract(const boost::json::value& users);

}  // namespace quelvo::backup
