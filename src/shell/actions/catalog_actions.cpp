#include "shell/actions/catalog_actions.h"

#include "domain/text.h"

namespace quelvo::shell {
namespace {

constexpr const char* kLists[] = {"vendedores", "precios", "proveedores"};

// Trimmed and cut to `limit` characters (not bytes, so no letter is split).
std::string cut(std::string_view text, std::size_t limit) {
  std::string_view trimmed = domain::trim(text);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if ((static_cast<unsigned char>(trimmed[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) return std::string(trimmed.substr(0, i));
  }
  return std::string(trimmed);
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
    lists[list] = found && found->is_array() ? *found : boost::json::array();
  }
  return lists;
}

ActionResult guardar_catalogo(AppStore& store, const boost::json::object& lists) {
  if (auto refused = store.refusal("guardarCatalogo")) return ActionResult::failure(*refused);
  boost::json::object document = store.document_object("catalogo");
  for (const char* list : kLists) {
    if (const auto* given = lists.if_contains(list)) document[list] = *given;
    else if (!document.contains(list)) document[list] = boost::json::array();
  }
  document["key"] = "catalogo";
  return write_document(store, std::move(document));
}

ActionResult guardar_info_empresa(AppStore& store, const CompanyInfo& info) {
  if (auto refused = store.refusal("guardarInfoEmpresa")) return ActionResult::failure(*refused);
  return write_document(store, {{"key", "info_empresa"},
                                {"telefono", cut(info.telefono, 40)},
                                {"zona", cut(info.zona, 120)},
                                {"horario", cut(info.horario, 80)},
                                {"nota", cut(info.nota, 400)}});
}

}  // namespace quelvo::shell
