/*
 * Replaces the store's data with a backup that has already been read. The checks come first, so a
 * refused reading writes nothing. All the changes then run inside a single store.write, and only
 * when that succeeds is a fresh security copy requested and the recovery offer cleared.
 */
#include "backup/restore.h"

#include "backup/backup_state.h"
#include "domain/fields.h"
#include "domain/numbering.h"
#include "domain/settings.h"

namespace quelvo::backup {
namespace {

using boost::json::array;
using boost::json::object;

// The security copy as it was before this restore, so the one it replaces can still be recovered.
void keep_previous_copy(shell::AppStore& store) {
  object copy = store.document_object("copia_seguridad");
  // With no text worth keeping, a copia_anterior row from an earlier restore stays as it is.
  if (domain::text_field(copy, "texto").empty()) return;
  store.tables()["meta"].put({{"key", "copia_anterior"},
                              {"creado", copy["creado"]},
                              {"registros", copy["registros"]},
                              {"texto", copy["texto"]}});
}

// Lays the backup's settings over the current row, so a setting the extract lacks keeps this
// computer's value. The fields set after the loop win over whatever the file holds for them.
object restored_settings(shell::AppStore& store, const object& extract) {
  const store::Row* current = store.config();
  object row = current ? current->to_object() : domain::default_settings();
  std::string_view origen = domain::text_field(row, "origen");
  // origen is a view of text inside row, which the loop below may overwrite, so it is copied
  // before the loop runs.
  std::string kept_origin = origen.empty() ? "seed" : std::string(origen);
  for (const auto& field : extract) row[field.key()] = field.value();
  row["id"] = 1;
  row["updated_at"] = store.now_stamp();
  row["origen"] = kept_origin;
  row["sync_state"] = "synced";
  return row;
}

array accounts_list(const std::vector<Account>& accounts) {
  array lista;
  for (const Account& account : accounts)
    lista.push_back(object{{"id", account.id},
                           {"nombre", account.nombre},
                           {"rol", account.rol},
                           {"activo", account.activo},
                           {"areas", account.areas},
                           {"hash", account.hash}});
  return lista;
}

void write_backup(shell::AppStore& store, const Backup& backup) {
  store::TableStore& tables = store.tables();
  // This comes before the new data and within the same write. The copy requested after the restore
  // replaces copia_seguridad, so by then the old text must already be kept elsewhere.
  keep_previous_copy(store);
  for (std::size_t t = 0; t < kBackupTables.size(); ++t) {
    auto table = tables[kBackupTables[t]];
    // Clearing first removes rows that the backup does not have; bulk_put alone would leave them
    // mixed with the restored ones. The index t pairs the backup's rows with the table name at the
    // same position.
    table.clear();
    table.bulk_put(backup.tables[t]);
  }
  tables["config"].put(restored_settings(store, backup.config));
  object empresa = backup.empresa;
  empresa["key"] = "info_empresa";
  tables["meta"].put(empresa);
  // The optional parts are written only when the backup has them; otherwise this computer's
  // document stays. The key is set on a copy of the extract, replacing any key that came with it.
  if (backup.catalogo) {
    object catalogo = *backup.catalogo;
    catalogo["key"] = "catalogo";
    tables["meta"].put(catalogo);
  }
  if (backup.numeracion) {
    object numeracion = domain::normalised_numbering(*backup.numeracion);
    numeracion["key"] = "numeracion";
    tables["meta"].put(numeracion);
  }
  if (backup.cuentas)
    tables["meta"].put({{"key", "usuarios"}, {"lista", accounts_list(*backup.cuentas)}});
}

}  // namespace

shell::ActionResult restore_backup(shell::AppStore& store, const BackupReading& reading) {
  if (!reading.error.empty()) return shell::ActionResult::failure(reading.error);
  if (reading.kind != FileKind::respaldo)
    return shell::ActionResult::failure(std::string(kOldPhoneFile));
  if (!reading.backup) return shell::ActionResult::failure("No se pudo leer el respaldo.");
  shell::ActionResult written = store.write([&] { write_backup(store, *reading.backup); });
  if (!written.ok) return written;
  request_security_copy(store);
  backup_state(store).aviso_copia.clear();
  return shell::ActionResult::success({{"creado", reading.backup->creado}});
}

shell::ActionResult abrir_respaldo(shell::AppStore& store, std::string_view text) {
  return restore_backup(store, read_backup_file(text));
}

}  // namespace quelvo::backup
