/*
 * Gives a voucher form its starting values from the route and the store's tables. started_form
 * builds the form with one line, then fill_once completes it from a stored invoice, or from a
 * customer and delivery, and sets `llenado` so that later calls leave the user's edits alone.
 * take_customer and take_delivery overwrite the fields they set. fill_once reads `lineas.front()`
 * unchecked, so a form must keep at least one line.
 */
#include "screens/invoicing/new_voucher_filling.h"

#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/money/vat.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "invoicing/pdf/printed_voucher.h"
#include "invoicing/quantity_text.h"
#include "invoicing/voucher_kinds.h"
#include "screens/invoicing/voucher_blocks.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

const store::FieldKey kRazonSocial{"razon_social"};
const store::FieldKey kCondicionIva{"condicion_iva"};

// A condition the voucher kind does not accept gives way to the kind's default.
std::string condition_or_default(std::string_view tipo, std::string_view condicion) {
  return std::string(invoicing::accepts_condition(tipo, condicion)
                         ? condicion
                         : invoicing::default_condition(tipo));
}

void fill_from_invoice(VoucherForm& form, const store::Row& factura) {
  const invoicing::pdf::PrintedVoucher stored =
      invoicing::pdf::printed_voucher(factura.to_object());
  form.cliente_id = std::string(factura[key::cliente_id].str());
  form.nombre = stored.razon_social;
  form.cuit = domain::cuit_display(stored.cuit);
  // An unaccepted condition leaves the one already in the form, which started_form set to the
  // kind's default.
  if (invoicing::accepts_condition(form.tipo, stored.condicion)) form.condicion = stored.condicion;
  form.lineas.clear();
  for (const invoicing::VoucherLine& line : stored.lineas) {
    // Each copied line starts from new_line and then has its values replaced. The price goes over
    // in the stored cents, without the net conversion of kind_price.
    FormLine copied = new_line(form.tipo);
    copied.detalle = line.detalle;
    copied.cantidad = invoicing::quantity_typing(line.cantidad);
    copied.precio = price_typing(line.precio_centavos);
    const invoicing::VatRate* rate = invoicing::rate_by_miles(line.miles);
    copied.alicuota = rate ? std::string(rate->id) : "21";
    form.lineas.push_back(std::move(copied));
  }
  // An invoice without lines still leaves one line to type in.
  if (form.lineas.empty()) form.lineas.push_back(new_line(form.tipo));
}

}  // namespace

std::string kind_price(std::string_view tipo, std::int64_t gross_cents) {
  const invoicing::VoucherKind* kind = invoicing::find_kind(tipo);
  // An unknown kind keeps the gross amount, like the kinds without net_prices.
  return price_typing(kind && kind->net_prices ? domain::net_of_gross(gross_cents) : gross_cents);
}

VoucherForm started_form(shell::ScreenContext& context, std::string_view tipo) {
  VoucherForm form;
  form.tipo = std::string(tipo);
  form.fecha = domain::today(context.store.now());
  form.cliente_id = context.route.query_value("cliente");
  form.entrega_id = context.route.query_value("entrega");
  form.condicion = std::string(invoicing::default_condition(tipo));
  form.lineas.push_back(new_line(tipo));
  return form;
}

void take_customer(shell::ScreenContext& context, VoucherForm& form, std::string_view cliente_id) {
  form.cliente_id = std::string(cliente_id);
  const store::Row* cliente = context.store.tables()["clientes"].get(cliente_id);
  // The id stays in the form even if the row is missing; name, CUIT and condition then keep their
  // earlier values.
  if (cliente == nullptr) return;
  const std::string_view razon = (*cliente)[kRazonSocial].str();
  form.nombre = std::string(razon.empty() ? (*cliente)[key::nombre].str() : razon);
  form.cuit = domain::cuit_display((*cliente)[key::cuit].str());
  form.condicion = condition_or_default(form.tipo, (*cliente)[kCondicionIva].str());
}

void take_delivery(shell::ScreenContext& context, VoucherForm& form) {
  const store::Row* entrega = context.store.tables()["entregas"].get(form.entrega_id);
  // A delivery of another customer is ignored. Otherwise its text and price replace whatever the
  // first line held, unlike in fill_once.
  if (entrega == nullptr || (*entrega)[key::cliente_id].str() != form.cliente_id ||
      form.lineas.empty())
    return;
  form.lineas.front().detalle = std::string((*entrega)[key::descripcion].str());
  form.lineas.front().precio =
      kind_price(form.tipo, domain::cents_of((*entrega)[key::monto_total]));
}

void fill_once(shell::ScreenContext& context, VoucherForm& form) {
  if (form.llenado) return;
  const invoicing::VoucherKind* kind = invoicing::find_kind(form.tipo);
  // If the invoice is not found, the note goes on to the customer path below.
  if (kind && kind->nota) {
    if (const store::Row* factura =
            context.store.tables()["comprobantes"].get(context.route.query_value("factura"))) {
      fill_from_invoice(form, *factura);
      form.llenado = true;
      return;
    }
  }
  // Returning without setting `llenado` lets a later call try again once there is a customer.
  if (form.cliente_id.empty()) return;
  if (context.store.tables()["clientes"].get(form.cliente_id) == nullptr) return;  // not yet here
  const std::string entrega_id = form.entrega_id;
  take_customer(context, form, form.cliente_id);
  if (!entrega_id.empty()) {
    form.entrega_id = entrega_id;
    const store::Row* entrega = context.store.tables()["entregas"].get(entrega_id);
    if (entrega && (*entrega)[key::cliente_id].str() == form.cliente_id) {
      FormLine& first = form.lineas.front();
      // Only blanks are filled here, so text already typed in the first line stays.
      if (first.detalle.empty()) first.detalle = std::string((*entrega)[key::descripcion].str());
      if (first.precio.empty())
        first.precio = kind_price(form.tipo, domain::cents_of((*entrega)[key::monto_total]));
    }
  }
  form.llenado = true;
}

}  // namespace quelvo::screens
