/*
 * Links the copies kept in the store with the recovery offer and the folder setting that the
 * screens show. At start the stored rows are turned into values in the backup state; later,
 * choosing a folder updates that state itself, once its write has succeeded. Recovering a copy is
 * an ordinary restore: the stored text goes through abrir_respaldo.
 */
#include "backup/copy_actions.h"

#include "backup/backup_document.h"
#include "backup/backup_state.h"
#include "backup/folder_copy.h"
#include "backup/restore.h"
#include "domain/fields.h"

namespace quelvo::backup {

std::optional<store::Row> copia_para_recuperar(shell::AppStore& store) {
  static const store::FieldKey kTexto("texto"), kRegistros("registros");
  const store::Row* copy = store.document("copia_seguridad");
  if (!copy || (*copy)[kTexto].str().empty()) return std::nullopt;
  // A missing count reads as 0, so a copy that holds no records gives no offer.
  if ((*copy)[kRegistros].number().value_or(0) == 0) return std::nullopt;
  store::TableStore& tables = store.tables();
  // One row in one table is enough to withdraw the offer, because a restore clears these tables
  // before filling them.
  for (std::string_view table : kBackupTables)
    if (tables[table].count() > 0) return std::nullopt;
  return *copy;
}

bool tiene_carpeta_seguridad(const shell::AppStore& store) {
  return chosen_folder(store).has_value();
}

void follow_copies_at_start(shell::AppStore& store) {
  static const store::FieldKey kCreado("creado");
  std::optional<store::Row> offered = copia_para_recuperar(store);
  if (offered) backup_state(store).aviso_copia = std::string((*offered)[kCreado].str());
  backup_state(store).carpeta_fijada = tiene_carpeta_seguridad(store);
}

shell::ActionResult restaurar_copia(shell::AppStore& store) {
  // The order is the preference. The second row is tried only when the first is missing or has no
  // text; if the first fails to open, that failure is the answer.
  for (std::string_view key : {"copia_seguridad", "copia_anterior"}) {
    const store::Row* copy = store.document(key);
    if (!copy) continue;
    std::string_view texto = (*copy)[store::FieldKey("texto")].str();
    // The row is replaced during the restore; the text must outlive it.
    if (!texto.empty()) return abrir_respaldo(store, std::string(texto));
  }
  return shell::ActionResult::failure("No hay una copia para recuperar.");
}

shell::ActionResult fijar_carpeta(shell::AppStore& store,
                                  const std::optional<std::filesystem::path>& chosen) {
  if (!chosen) return shell::ActionResult::failure(std::string(kFolderNotChosen));
  if (!folder_is_writable(*chosen))
    return shell::ActionResult::failure(std::string(kFolderNotWritable));
  shell::ActionResult kept = store.write([&] {
    store.tables()["meta"].put({{"key", "carpeta_seguridad"}, {"ruta", chosen->string()}});
  });
  if (!kept.ok) return kept;
  backup_state(store).carpeta_fijada = true;
  // The result is ignored on purpose: the folder stays kept even when no copies are running to use
  // it.
  request_security_copy(store);
  return kept;
}

}  // namespace quelvo::backup
