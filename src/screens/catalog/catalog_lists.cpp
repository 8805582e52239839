/*
 * Holds the fixed description of the three catalog lists and finds the one for a route. The table
 * is built on first use and lives until the program ends, so references to it or to a single list
 * stay valid. The order of the fields matters: the form shows them in it, new_entry checks them in
 * it, and the first one takes the focus after an entry is added.
 */
#include "screens/catalog/catalog_lists.h"

namespace quelvo::screens {

const std::vector<CatalogList>& catalog_lists() {
  // Flags left out stay false and texts left out stay empty, so telefono is an optional plain
  // text.
  static const std::vector<CatalogList> lists = {
      {.route = "/vendedores",
       .list = "vendedores",
       .title = "Vendedores",
       .detail = "Quienes toman los pedidos. La comisión se calcula sobre lo cobrado.",
       .empty_text = "Todavía no hay vendedores.",
       .fields = {{.key = "nombre", .caption = "Nombre", .required = true},
                  {.key = "telefono", .caption = "Teléfono"},
                  {.key = "comision",
                   .caption = "Comisión %",
                   .whole_number = true,
                   .help = "Se aplica sobre lo cobrado de sus pedidos. Vacío es cero."}}},
      {.route = "/precios",
       .list = "precios",
       .title = "Lista de productos",
       .detail = "La cantidad que escribe es la existencia física. Los pedidos abiertos reservan y "
                 "bajan lo disponible. Facturar no descuenta. Si vuelve mercadería, anote la "
                 "cantidad a mano.",
       .empty_text = "Todavía no hay productos cargados.",
       .fields = {{.key = "nombre", .caption = "Producto", .required = true},
                  {.key = "precio", .caption = "Precio", .required = true, .money = true},
                  {.key = "stock",
                   .caption = "Cantidad en existencia",
                   .whole_number = true,
                   .editable_in_list = true,
                   .help = "Puede dejarla vacía. Un cero significa que no queda nada."}}},
      {.route = "/proveedores",
       .list = "proveedores",
       .title = "Proveedores",
       .detail = "Quienes venden la mercadería",
       .empty_text = "Todavía no hay proveedores.",
       .fields = {{.key = "nombre", .caption = "Nombre", .required = true},
                  {.key = "telefono", .caption = "Teléfono"},
                  {.key = "rubro", .caption = "Rubro"}}},
  };
  return lists;
}

const CatalogList& catalog_list_for(std::string_view route) {
  for (const CatalogList& list : catalog_lists())
    if (list.route == route) return list;
  // Routes are compared whole, so /precios/ with a trailing slash also lands here; front needs the
  // table to keep at least one list.
  return catalog_lists().front();
}

}  // namespace quelvo::screens
