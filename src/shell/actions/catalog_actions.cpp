/*
 * Reads and saves two documents of the `meta` table: the catalog with its lists, and the company's
 * contact data. Both saves check the permission first, build the document and hand it to one
 * shared helper. The helper marks it, writes it, and triggers the sync only when the write
 * succeeded.
 */
#include "shell/actions/catalog_actions.h"

#include "domain/text_cut.h"

namespace quelvo::shell {
namespace {

constexpr const char* kLists[] = {"vendedores", "precios", "proveedores"};

std::string cut(std::string_view text, std::size_t limit) {
  return std::string(domain::trimmed_and_cut(text, limit));
}

ActionResult write_document(AppStore& store, boost::json::object document) {
  document = store.marked_document(std::move(document));
  ActionResult written = store.write([&] { store.tables()["meta"].put(document); });
  if (written.ok) store.sincronizar();
  return written;
}

}  // namespace

boost::json::object catalogo(const AppStore& store) {
  boost::json::object stored = store.document_object("catalogo");
  boost::json::object lists;
  for (const char* list : kLists) {
    const auto* found = stored.if_contains(list);
    // A list that is missing or stored as something other than an array reads as an empty array,
    // so callers can iterate without checking.
    lists[list] = found && found->is_array() ? *found : boost::json::array();
  }
  return lists;
}

ActionResult guardar_catalogo(AppStore& store, const boost::json::object& lists) {
  if (auto refused = store.refusal("guardarCatalogo")) return ActionResult::failure(*refused);
  // Starts from the stored catalog, so giving only `precios` leaves `vendedores` and `proveedores`
  // as they were.
  boost::json::object document = store.document_object("catalogo");
  for (const char* list : kLists) {
    if (const auto* given = lists.if_contains(list))
      document[list] = *given;
    else if (!document.contains(list))
      document[list] = boost::json::array();
  }
  document["key"] = "catalogo";
  return write_document(store, std::move(document));
}

ActionResult guardar_info_empresa(AppStore& store, const CompanyInfo& info) {
  if (auto refused = store.refusal("guardarInfoEmpresa")) return ActionResult::failure(*refused);
  // Built from `info` alone, without reading the stored document: an empty field is saved as
  // empty.
  return write_document(store, {{"key", "info_empresa"},
                                {"telefono", cut(info.telefono, 40)},
                                {"zona", cut(info.zona, 120)},
                                {"horario", cut(info.horario, 80)},
                                {"nota", cut(info.nota, 400)}});
}

}  // namespace quelvo::shell
