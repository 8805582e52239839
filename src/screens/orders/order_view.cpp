/*
 * Gathers what one render of the order form needs and finds the customer the order is for.
 * order_view joins the catalog lists, the window's values and today's date, then derives the draft
 * from them; order_customer works on the finished view.
 */
#include "screens/orders/order_view.h"

#include "domain/days.h"
#include "screens/orders/order_values.h"
#include "shell/actions/catalog_actions.h"

namespace quelvo::screens::orders {

OrderView order_view(shell::ScreenContext& context) {
  boost::json::object lists = shell::catalogo(context.store);
  // The lists object is local, so its arrays are moved out instead of copied. as_array throws
  // unless the catalog gave an array under both names.
  OrderView view{context,
                 context.window.values,
                 std::move(lists["precios"].as_array()),
                 std::move(lists["vendedores"].as_array()),
                 {},
                 domain::today(context.store.now())};
  // Filled in last, because the draft is computed from the values and prices the view already
  // holds.
  view.draft = order_draft(view.values, view.precios);
  return view;
}

CustomerText order_customer(const OrderView& view) {
  if (creating_customer(view.values))
    return {text_value(view.values, value::nuevo_nombre),
            text_value(view.values, value::nuevo_telefono),
            text_value(view.values, value::nuevo_domicilio),
            text_value(view.values, value::nuevo_localidad)};
  const store::Row* cliente =
      view.context.store.tables()["clientes"].get(text_value(view.values, value::cliente_id));
  // An id with no row in clientes gives an empty customer, so callers need no null check.
  return cliente ? customer_text(*cliente) : CustomerText{};
}

}  // namespace quelvo::screens::orders
