/*
 * Draws and drives the page where a voucher is typed, reviewed and saved. The form lives in the
 * window's values between requests: render and handle both read it from there, or start a new one,
 * and write it back when they finish. `revisando` picks the face, and it turns on only after
 * computed finds no error. Saving computes everything again, hands the voucher to the store and
 * moves to its page. Paths that leave the page clear the values and return before the write-back,
 * which would otherwise bring the form back.
 */
#include "screens/invoicing/new_voucher_screen.h"

#include <algorithm>
#include <cmath>

#include "domain/catalog_labels.h"
#include "domain/comparison.h"
#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/deliveries/customer_search.h"
#include "domain/money/discount.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "invoicing/voucher_check.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/voucher_numbers.h"
#include "screens/invoicing/new_voucher_filling.h"
#include "screens/invoicing/voucher_blocks.h"
#include "shell/actions/catalog_actions.h"
#include "shell/actions/invoicing_documents.h"
#include "shell/actions/voucher_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

constexpr std::size_t kCustomersShown = 6;
// Applied after sorting, so it is the oldest deliveries that drop out of the select.
constexpr std::size_t kDeliveriesShown = 30;
// How many days back from today the search for deliveries starts.
constexpr long long kDeliveryDays = 120;

// The kind is whatever follows the prefix: "/facturas/nueva/NCA" gives "NCA". The path must be at
// least as long as the prefix, because substr throws when its start lies past the end. Callers
// check the result with find_kind.
std::string kind_of(const shell::ScreenContext& context) {
  return context.route.path.substr(std::string_view("/facturas/nueva/").size());
}

Html note(std::string_view message) { return element("p", {{"class", "nota"}}, {text(message)}); }

// Works out the number from the vouchers already stored and the numbering settings. It is for
// display only: nothing is reserved here, and save sends no number. Fiscal kinds also show the
// issuer's point of sale.
std::string next_number_text(shell::ScreenContext& context, std::string_view tipo) {
  const std::int64_t next = invoicing::next_number(tipo, context.store.tables()["comprobantes"],
                                                   shell::numeracion(context.store));
  return invoicing::is_fiscal(tipo)
             ? invoicing::fiscal_number_text(next, shell::issuer_point_of_sale(context.store))
             : invoicing::short_number_text(next);
}

// ---- the form face ----

Html customer_choice(shell::ScreenContext& context, const VoucherForm& form) {
  // The card depends on the row being found, not on the id being set, so an id without a row still
  // shows the search.
  if (const store::Row* cliente = context.store.tables()["clientes"].get(form.cliente_id)) {
    std::string label(((*cliente)[key::nombre].str()));
    if (!(*cliente)[key::cuit].str().empty())
      label += " · " + domain::cuit_display((*cliente)[key::cuit].str());
    return element(
        "div", {{"class", "tarjeta cliente-elegido"}},
        {element("h2", {}, {text("Cliente")}),
         element("p", {{"class", "nombre-cliente"}}, {text(label)}),
         event_button("Registrar nuevo", "factura.sin_cliente", {}, "boton secundario")});
  }
  std::vector<Html> found;
  // At most six matches come back for the text in `busqueda`; picking one sends its record id to
  // take_customer through `factura.cliente`.
  for (const store::Row& cliente : domain::search_customers(context.store.tables()["clientes"],
                                                            form.busqueda, kCustomersShown)) {
    const std::string cuit = domain::cuit_display(cliente[key::cuit].str());
    found.push_back(choice_button({.label = cliente[key::nombre].str(),
                                   .sub_label = cuit,
                                   .event = "factura.cliente",
                                   .value = domain::record_id(cliente)}));
  }
  // With no matches, the note depends on whether the search has text after comparison_form:
  // without it the user is told to type a name, with it that a new customer will be registered.
  return element(
      "div", {{"class", "selector-cliente"}},
      {field("Cliente", "busqueda",
             {.value = form.busqueda, .placeholder = "Nombre", .live_event = "factura.buscar"},
             "Es el mismo cliente de las entregas."),
       found.empty() ? note(domain::comparison_form(form.busqueda).empty()
                                ? "Escriba el nombre para buscarlo, o complete los datos para "
                                  "registrar uno nuevo."
                                : "No hay clientes con ese nombre. Se registra uno nuevo.")
                     : element("div", {{"class", "elecciones"}}, std::move(found))});
}

// The customer's most recent deliveries, newest first.
Html delivery_choice(shell::ScreenContext& context, const VoucherForm& form) {
  std::vector<store::Row> rows;
  const std::string from = domain::shift_date(domain::today(context.store.now()), -kDeliveryDays);
  // The range narrows by date first; the customer is then compared row by row. Matching rows are
  // copied so they can be sorted outside the visit.
  context.store.tables()["entregas"].for_each_between(
      key::fecha, from, "", [&](const store::Row& row) {
        if (row[key::cliente_id].str() == form.cliente_id) rows.push_back(row);
      });
  // Dates are compared as text, which gives the right order only while they are written year
  // first. Deliveries of the same date keep the order in which they were visited.
  std::stable_sort(rows.begin(), rows.end(), [](const store::Row& a, const store::Row& b) {
    return a[key::fecha].str() > b[key::fecha].str();
  });
  // This must follow the sort. With 45 deliveries, the 15 oldest are cut.
  if (rows.size() > kDeliveriesShown) rows.resize(kDeliveriesShown);
  std::vector<SelectOption> options = {{"", "Sin entrega"}};
  for (const store::Row& row : rows)
    options.push_back(
        {std::string(domain::record_id(row)), domain::display_date(row[key::fecha].str()) + " · " +
                                                  std::string(row[key::descripcion].str())});
  return select_field("Entrega", "entrega_id", options,
                      {.selected = form.entrega_id,
                       .live_event = "factura.entrega",
                       .help = "Si el presupuesto no corresponde a una entrega, déjela vacía."});
}

// Field names end in the line's key, while the visible labels use its position. Removing a line
// renumbers the labels but leaves the names of the other lines as they were, so their posted
// values still reach the right line.
Html line_card(shell::ScreenContext& context, const VoucherForm& form, const FormLine& line,
               std::size_t position, const boost::json::array& products) {
  const invoicing::VoucherKind* kind = invoicing::find_kind(form.tipo);
  const bool fiscal = invoicing::is_fiscal(form.tipo);
  const bool several = form.lineas.size() > 1;
  std::vector<Html> parts;
  if (!products.empty()) {
    std::vector<SelectOption> options = {{"", "Elegir un producto"}};
    // Each option's value is the index in the whole array, counting entries that are skipped
    // because they are not objects. If entry 1 of three is skipped, the options are "0" and "2",
    // and choose_product finds the same entries.
    for (std::size_t i = 0; i < products.size(); ++i)
      if (products[i].is_object())
        options.push_back({std::to_string(i), domain::product_label(products[i].get_object())});
    parts.push_back(select_field("Producto de la lista", "producto-" + line.key, options,
                                 {.live_event = "factura.producto"}));
  }
  // A single line needs no number; with two or more, the labels read "Cantidad 1", "Cantidad 2".
  const std::string position_text = several ? " " + std::to_string(position) : std::string();
  parts.push_back(
      field("Descripción" + position_text, "detalle-" + line.key, {.value = line.detalle}));
  parts.push_back(field("Cantidad" + position_text, "cantidad-" + line.key,
                        {.value = line.cantidad, .input_mode = "decimal"}));
  // The label tells the user how the price will be read: net_prices is also what computed passes
  // to voucher_amounts, so the two must agree.
  const std::string_view price_label = !fiscal                    ? "Precio"
                                       : kind && kind->net_prices ? "Precio sin IVA"
                                                                  : "Precio con IVA";
  parts.push_back(field(std::string(price_label) + position_text, "precio-" + line.key,
                        {.value = line.precio, .placeholder = "0,00", .input_mode = "decimal"}));
  if (form.tipo == "A" || form.tipo == "B" || form.tipo == "NCA" || form.tipo == "NCB") {
    std::vector<SelectOption> rates;
    for (const invoicing::VatRate& rate : invoicing::vat_rates())
      rates.push_back({std::string(rate.id), std::string(rate.etiqueta)});
    parts.push_back(select_field("IVA" + position_text, "alicuota-" + line.key, rates,
                                 {.selected = line.alicuota}));
  }
  // Offered only while another line would remain, the same condition handle checks before removing
  // one.
  if (several) parts.push_back(event_button("Quitar ítem", "factura.quitar", line.key, "enlace"));
  (void)context;
  return element("div", {{"class", "tarjeta linea"}}, std::move(parts));
}

// The type select sends a live event so that the value field can change with it. Both value fields
// share the name `descuento_valor` and only one is drawn: a typed "10" is ten percent or an amount
// of ten depending on the type.
Html discount_fields(const VoucherForm& form) {
  std::vector<Html> parts = {select_field(
      "Tipo de descuento", "descuento_tipo",
      {{"", "Sin descuento"}, {"porcentaje", "Porcentaje"}, {"importe", "Importe fijo"}},
      {.selected = form.descuento_tipo, .live_event = "factura.descuento"})};
  if (form.descuento_tipo == "porcentaje")
    parts.push_back(
        field("Porcentaje", "descuento_valor",
              {.value = form.descuento_valor, .placeholder = "10", .input_mode = "decimal"}));
  if (form.descuento_tipo == "importe")
    parts.push_back(
        field("Importe del descuento", "descuento_valor",
              {.value = form.descuento_valor, .placeholder = "0,00", .input_mode = "decimal"}));
  return join(std::move(parts));
}

// The last return serves the remaining kinds, A and B among them.
std::string_view review_caption(std::string_view tipo) {
  if (tipo == "P") return "Revisar presupuesto";
  if (tipo == "X") return "Revisar remito";
  if (tipo == "NCA" || tipo == "NCB") return "Revisar nota";
  return "Revisar factura";
}

// Needs a known `form.tipo`, since the kind is dereferenced without a check. The fields are added
// in the order in which they appear on the page.
Html form_face(shell::ScreenContext& context, const VoucherForm& form) {
  const invoicing::VoucherKind& kind = *invoicing::find_kind(form.tipo);
  std::vector<Html> parts = {note(kind.ayuda)};
  // Only A and B can be swapped here. The choice opens the other kind's path with an empty form,
  // as handle shows.
  if (form.tipo == "A" || form.tipo == "B")
    parts.push_back(element("div", {{"class", "elecciones"}},
                            {choice_button({.label = "Factura A",
                                            .event = "factura.tipo",
                                            .value = "A",
                                            .chosen = form.tipo == "A"}),
                             choice_button({.label = "Factura B",
                                            .event = "factura.tipo",
                                            .value = "B",
                                            .chosen = form.tipo == "B"})}));
  parts.push_back(field("Fecha", "fecha", {.type = "date", .value = form.fecha}));
  parts.push_back(customer_choice(context, form));
  // Deliveries are offered only for a customer whose row exists, because they are filtered by its
  // id.
  if (!form.cliente_id.empty() && context.store.tables()["clientes"].get(form.cliente_id))
    parts.push_back(delivery_choice(context, form));
  parts.push_back(field("Nombre o razón social", "nombre", {.value = form.nombre}));
  parts.push_back(
      field("CUIT o CUIL", "cuit",
            {.value = form.cuit, .placeholder = "20-12345678-6", .input_mode = "numeric"},
            "Si no lo tiene, puede dejarlo vacío."));
  const auto accepted = invoicing::accepted_conditions(form.tipo);
  // With a single accepted condition there is nothing to choose, so no select is drawn and the
  // form keeps the condition it has.
  if (accepted.size() > 1) {
    std::vector<SelectOption> conditions;
    for (std::string_view id : accepted)
      conditions.push_back({std::string(id), std::string(invoicing::condition_label(id))});
    parts.push_back(
        select_field("Condición de IVA", "condicion", conditions, {.selected = form.condicion}));
  }
  parts.push_back(element("h2", {}, {text("Ítems")}));
  parts.push_back(note("Este comprobante se guarda con el número " +
                       next_number_text(context, form.tipo) + "."));
  // `products` refers into this object, so the object must stay alive until the line cards are
  // built.
  const boost::json::object catalog = shell::catalogo(context.store);
  const boost::json::array& products = catalog.at("precios").as_array();
  for (std::size_t i = 0; i < form.lineas.size(); ++i)
    parts.push_back(line_card(context, form, form.lineas[i], i + 1, products));
  parts.push_back(event_button("Agregar otro ítem", "factura.agregar", {}, "boton secundario"));
  parts.push_back(discount_fields(form));
  parts.push_back(error_banner(form.error));
  parts.push_back(element("button", {{"type", "submit"}, {"class", "boton principal"}},
                          {text(review_caption(form.tipo))}));
  // Submitting posts the fields together with `_evento` set to `factura.revisar`, so the submit
  // button needs no event of its own.
  return element("form",
                 {{"class", "formulario"},
                  {"hx-post", "/_/evento"},
                  {"hx-vals", R"({"_evento":"factura.revisar"})"}},
                 {join(std::move(parts))});
}

// ---- the review face ----

struct Computed {
  // When this is not empty, `amounts` holds only its default values and must not be used as a
  // result.
  std::string error;
  invoicing::VoucherAmounts amounts;
};

// Turns the typed text into amounts and stops at the first problem: unreadable lines, then the
// voucher's own rules, then the discount. The review event, the review face and save all go
// through here, so they apply the same checks and arithmetic. The discount comes last because it
// applies to amounts already computed from the lines.
Computed computed(const VoucherForm& form) {
  ReadLines read = voucher_lines(form);
  if (!read.error.empty()) return {read.error, {}};
  const std::string_view problem = invoicing::check_voucher(
      {form.tipo, form.fecha, domain::trim(form.nombre), form.cuit, form.condicion, read.lineas});
  if (!problem.empty()) return {std::string(problem), {}};
  const domain::DiscountCheck discount =
      domain::check_discount(form.descuento_tipo, form.descuento_valor);
  if (!discount.error.empty()) return {std::string(discount.error), {}};
  // The kind is dereferenced without a check, so `form.tipo` must be a known one by this point.
  const invoicing::VoucherKind& kind = *invoicing::find_kind(form.tipo);
  return {"", invoicing::apply_discount(invoicing::voucher_amounts(read.lineas, kind.net_prices),
                                        form.descuento_tipo, discount.value)};
}

std::string review_note(shell::ScreenContext& context, std::string_view tipo) {
  if (tipo == "X")
    return "Queda registrado como remito. No se puede modificar y no es una factura.";
  if (tipo == "A" || tipo == "B") {
    const boost::json::object summary = shell::fiscal_publico(context.store);
    const auto* ambiente = summary.if_contains("ambiente");
    // A missing or non-text `ambiente` counts as not being in production.
    const bool produccion =
        ambiente && ambiente->is_string() && ambiente->get_string() == "produccion";
    // The text about requesting the CAE needs both production and `listo`; with either one
    // lacking, the user is told what is still to be set up.
    if (produccion && domain::is_true(summary.if_contains("listo")))
      return std::string(
                 "Al guardar, Quelvo le pide el CAE a ARCA. Hace falta internet. El precio ") +
             (tipo == "A" ? "es sin IVA y el IVA se suma"
                          : "es el que paga el cliente, con el IVA incluido") +
             ".";
    // Reached by A and B when the issuer can't authorize yet. The text names the document by its
    // kind's title.
    return "El PDF sale como " + std::string(invoicing::kind_title(tipo)) +
           ". Todavía no es de ARCA: en Datos para facturar hay que cargar el certificado y "
           "activar "
           "Producción.";
  }
  if (tipo == "NCA" || tipo == "NCB")
    return "Queda registrada como nota de crédito. No se puede modificar; descuenta la factura "
           "elegida.";
  return "Queda registrado como presupuesto. No se puede modificar y no es una factura.";
}

std::string_view save_caption(std::string_view tipo) {
  if (tipo == "A" || tipo == "B") return "Guardar factura";
  if (tipo == "X") return "Guardar remito";
  if (tipo == "NCA" || tipo == "NCB") return "Guardar nota";
  return "Guardar presupuesto";
}

// No delivery found means none in the preview. The two texts are copied, so the preview does not
// depend on the row.
std::optional<PreviewDelivery> chosen_delivery(shell::ScreenContext& context,
                                               const VoucherForm& form) {
  const store::Row* entrega = context.store.tables()["entregas"].get(form.entrega_id);
  if (entrega == nullptr) return std::nullopt;
  return PreviewDelivery{std::string((*entrega)[key::fecha].str()),
                         std::string((*entrega)[key::descripcion].str())};
}

// The preview receives a pointer to `amounts`, so the caller must keep them alive during this
// call. The name is trimmed just as computed trims it for its check. The save button is disabled
// while its request is under way, so a second press does not send another save.
Html review_face(shell::ScreenContext& context, const VoucherForm& form,
                 const invoicing::VoucherAmounts& amounts) {
  return join({voucher_preview({form.tipo,
                                next_number_text(context, form.tipo),
                                form.fecha,
                                std::string(domain::trim(form.nombre)),
                                form.cuit,
                                chosen_delivery(context, form),
                                &amounts,
                                {}}),
               note(review_note(context, form.tipo)), error_banner(form.error),
               event_button(save_caption(form.tipo), "factura.guardar", {}, "boton principal",
                            {{"hx-disabled-elt", "this"}})});
}

// ---- events ----

void save(shell::EventContext& context, VoucherForm& form) {
  // The amounts come from the form again, not from the page the user saw. An error here sends the
  // user back to the form face, where the fields can be corrected.
  const Computed result = computed(form);
  if (!result.error.empty()) {
    form.error = result.error;
    form.revisando = false;
    return;
  }
  const invoicing::VoucherKind& kind = *invoicing::find_kind(form.tipo);
  // The invoice id comes from the route and is sent only for notes; other kinds send an empty one.
  // The lines are read again from the form, which computed has just accepted.
  boost::json::object arguments{
      {"tipo", form.tipo},
      {"fecha", form.fecha},
      {"razonSocial", form.nombre},
      {"cuit", form.cuit},
      {"condicion", form.condicion},
      {"clienteId", form.cliente_id},
      {"entregaId", form.entrega_id},
      {"facturaId", kind.nota ? context.route.query_value("factura") : std::string()},
      {"lineas", invoicing::lines_json(voucher_lines(form).lineas)},
      {"subtotal", result.amounts.subtotal},
      {"descuento", result.amounts.descuento},
      {"descuentoTipo", result.amounts.descuento_tipo}};
  const shell::ActionResult saved = shell::guardar_comprobante(context.store, arguments);
  // A refused save leaves `revisando` on and `go_to` untouched, so the review stays open with the
  // error and the user can try again.
  if (!saved.ok) {
    form.error = saved.error;
    return;
  }
  // A successful result must carry `comprobante` and `id`, since `at` throws if either is missing.
  const boost::json::object& stored = saved.extra.at("comprobante").as_object();
  const std::string id(saved.extra.at("id").as_string());
  // An empty CAE means the voucher was stored without authorization, and the message must say so.
  const bool with_cae = !stored.at("cae").as_string().empty();
  // Clearing drops the finished form, so the next new voucher starts from scratch.
  context.window.values.clear();
  context.window.aviso =
      form.tipo == "P"   ? "Presupuesto guardado. El PDF se descargó en este dispositivo."
      : form.tipo == "X" ? "Remito guardado. El PDF se descargó en este dispositivo."
      : with_cae         ? "Factura autorizada. El PDF se descargó con el CAE."
                         : "Factura guardada. Todavía no tiene CAE de ARCA.";
  // The view that opens hands the PDF to the download once.
  context.go_to = "/facturas/" + id + "?pdf=1";
}

// Looks through every line for a product select with a value. The selects are drawn without a
// selected option, so a redrawn page starts them blank. Description and price are replaced;
// quantity and VAT rate stay as typed.
void choose_product(shell::EventContext& context, VoucherForm& form) {
  const boost::json::object catalog = shell::catalogo(context.store);
  const boost::json::array& products = catalog.at("precios").as_array();
  for (FormLine& line : form.lineas) {
    const std::string chosen = context.field("producto-" + line.key);
    if (chosen.empty()) continue;
    const std::size_t index = std::stoul(chosen);
    // The catalog is read afresh here, so an index may no longer fit it; such a line is left
    // unchanged.
    if (index >= products.size() || !products[index].is_object()) continue;
    const boost::json::object& product = products[index].get_object();
    const auto* nombre = product.if_contains("nombre");
    line.detalle = nombre && nombre->is_string() ? std::string(nombre->get_string()) : "";
    const auto* precio = product.if_contains("precio");
    // The catalog price is rounded to whole cents and taken as gross: 12100 means 121,00 with VAT
    // included. A missing or unreadable price becomes 0.
    line.precio =
        kind_price(form.tipo, precio ? std::llround(domain::number_of(*precio).value_or(0)) : 0);
  }
}

}  // namespace

Html NewVoucherScreen::render(shell::ScreenContext& context) {
  const std::string tipo = kind_of(context);
  if (invoicing::find_kind(tipo) == nullptr)
    return shell::page_frame(context, {.title = "Comprobante", .back_event = "factura.volver"},
                             note("Seleccione el tipo de comprobante."));
  // The `tipo` entry marks a form under way; without it a new one is started from the route.
  VoucherForm form = context.window.values.contains("tipo") ? read_voucher_form(context.window.values)
                                                            : started_form(context, tipo);
  // Runs on each render because the customer's row may arrive later; once filled, the call does
  // nothing.
  fill_once(context, form);
  // Rendering also stores the form, so the next event works on the values just filled in.
  write_voucher_form(form, context.window.values);
  // `result` lives inside the lambda until review_face returns, which keeps the pointer to its
  // amounts valid.
  Html content = form.revisando ? [&] {
    const Computed result = computed(form);
    return review_face(context, form, result.amounts);
  }()
                                : form_face(context, form);
  return shell::page_frame(
      context, {.title = std::string(invoicing::kind_title(tipo)), .back_event = "factura.volver"},
      std::move(content));
}

void NewVoucherScreen::handle(std::string_view event, shell::EventContext& context) {
  const std::string tipo = kind_of(context);
  // With an unknown kind there is no form to work on, so only going back has an effect.
  if (invoicing::find_kind(tipo) == nullptr) {
    if (event == "factura.volver") context.go_to = "/facturas";
    return;
  }
  VoucherForm form = context.window.values.contains("tipo") ? read_voucher_form(context.window.values)
                                                            : started_form(context, tipo);
  // The review face has no input fields, so only the form face has typed values to take in. This
  // comes before the events so that each one acts on what the user has just typed.
  if (!form.revisando) absorb(form, context.form);
  if (event == "factura.volver") {
    // Going back from the review only returns to the form, with its values kept; going back from
    // the form discards them and opens the kind's list.
    if (form.revisando) {
      form.revisando = false;
    } else {
      context.window.values.clear();
      context.go_to = list_of_kind(tipo);
      return;
    }
  } else if (event == "factura.tipo") {
    // Without clearing, the stored `tipo` would win over the one in the new path. What was typed
    // is lost with the change.
    context.window.values.clear();
    context.go_to = "/facturas/nueva/" + context.field("_valor");
    return;
  } else if (event == "factura.cliente") {
    take_customer(context, form, context.field("_valor"));
    // The chosen delivery belonged to the previous customer.
    form.entrega_id.clear();
    form.busqueda.clear();
  } else if (event == "factura.sin_cliente") {
    form.cliente_id.clear();
    form.entrega_id.clear();
    form.nombre.clear();
    form.cuit.clear();
    // The condition came from the customer, so it goes back to the kind's default. The lines stay
    // as they are.
    form.condicion = std::string(invoicing::default_condition(tipo));
  } else if (event == "factura.entrega") {
    form.entrega_id = context.field("entrega_id");
    take_delivery(context, form);
  } else if (event == "factura.producto") {
    choose_product(context, form);
  } else if (event == "factura.agregar") {
    form.lineas.push_back(new_line(tipo));
  } else if (event == "factura.quitar" && form.lineas.size() > 1) {
    const std::string gone = context.field("_valor");
    // Removal goes by key, not position; a key that matches no line removes nothing.
    std::erase_if(form.lineas, [&](const FormLine& line) { return line.key == gone; });
  } else if (event == "factura.revisar") {
    const Computed result = computed(form);
    // A clean result also wipes the error left by an earlier attempt.
    form.error = result.error;
    form.revisando = result.error.empty();
  } else if (event == "factura.guardar" && form.revisando) {
    save(context, form);
    // A set `go_to` means the voucher was saved and the values cleared; writing the form back
    // would revive it.
    if (!context.go_to.empty()) return;
  }
  // Events without a branch, such as `factura.buscar` and `factura.descuento`, rely on absorb and
  // this write: the next render draws from the stored values.
  write_voucher_form(form, context.window.values);
}

}  // namespace quelvo::screens
