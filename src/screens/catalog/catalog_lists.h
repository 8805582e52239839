#pragma once
// The three lists of the catalog share one editor; each list is described by its texts and the
// fields of an entry.
#include <string_view>
#include <vector>

namespace quelvo::screens {

struct ListField {
  std::string_view key{};  // the entry field it fills
  std::string_view caption{};
  bool required = false;
  bool money = false;  // kept as cents
  bool whole_number = false;
  bool editable_in_list = false;
  std::string_view help{};
};

struct CatalogList {
  std::string_view route;
  std::string_view list;  // vendedores, precios or proveedores: the only list the screen saves
  std::string_view title;
  std::string_view detail;
  std::string_view empty_text;
  std::vector<ListField> fields;
};

const std::vector<CatalogList>& catalog_lists();
// The list of a route; the sellers' list for a route that is none of the three.
const CatalogList& catalog_list_for(std::string_view route);

}  // namespace quelvo::screens
