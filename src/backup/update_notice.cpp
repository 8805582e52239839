/*
 * Stores the notice of a newer release, shows it on devices that run an older one, and hands a
 * chosen installer to the host. Publishing and showing meet only in the stored document
 * `actualizacion`: one writes `version` and `mensaje`, the other reads them back, so the field
 * names must stay in step. The installer hand-off touches no store and works through two host
 * callbacks.
 */
#include "backup/update_notice.h"

#include <regex>

#include "backup/backup_state.h"
#include "domain/fields.h"
#include "domain/text.h"
#include "domain/text_cut.h"
#include "domain/versions.h"

namespace quelvo::backup {

shell::ActionResult publicar_actualizacion(shell::AppStore& store, std::string_view version,
                                           std::string_view mensaje) {
  if (auto refused = store.refusal("publicarActualizacion"))
    return shell::ActionResult::failure(*refused);
  std::string trimmed_version(domain::trim(version));
  static const std::regex kThreeGroups(R"(\d+\.\d+\.\d+)");
  // The whole text has to match, so "1.2" and "v1.2.24" are refused, while " 1.2.24 " passes
  // because it was trimmed first.
  if (!std::regex_match(trimmed_version, kThreeGroups))
    return shell::ActionResult::failure("La versión se escribe como 1.2.24.");
  std::string_view cut_message = domain::trimmed_and_cut(mensaje, 180);
  // Measured after trimming, so a message of spaces alone is refused.
  if (domain::text_length(cut_message) < 2)
    return shell::ActionResult::failure("Escriba qué cambia, en una frase.");
  boost::json::object document = store.marked_document(
      {{"key", "actualizacion"}, {"version", trimmed_version}, {"mensaje", cut_message}});
  shell::ActionResult written = store.write([&] { store.tables()["meta"].put(document); });
  // A refused or failed write starts no synchronisation.
  if (written.ok) store.sincronizar();
  return written;
}

ui::Html update_banner(const shell::AppStore& store) {
  boost::json::object notice = store.document_object("actualizacion");
  std::string_view offered = domain::text_field(notice, "version");
  if (!domain::is_newer_version(host_services(store).version, offered)) return {};
  std::string said = "Hay una versión nueva, " + std::string(offered) + ". " +
                     std::string(domain::text_field(notice, "mensaje")) +
                     " Pida el instalador y ábralo desde Configuración. No borre los datos.";
  return ui::element("p", {{"class", "banner banner-ok"}, {"role", "status"}}, {ui::text(said)});
}

bool installer_available(const shell::AppStore& store) {
  return static_cast<bool>(host_services(store).choose_installer);
}

InstallerOutcome open_new_installer(const shell::HostServices& host) {
  constexpr const char* kCouldNotOpen = "No se pudo abrir el instalador.";
  // Both callbacks are required before the dialog opens, so nobody picks a file that could not be
  // handed over.
  if (!host.choose_installer || !host.open_installer) return {{}, kCouldNotOpen};
  std::optional<std::string> chosen = host.choose_installer();
  if (!chosen) return {};
  shell::HostAnswer started = host.open_installer(*chosen);
  // The host's own explanation wins; the general text covers a silent failure.
  if (!started.ok) return {{}, started.text.empty() ? kCouldNotOpen : started.text};
  return {"Se abrió el instalador. Acepte cerrar Quelvo. Los datos se conservan.", {}};
}

}  // namespace quelvo::backup
