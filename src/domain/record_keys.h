/*
 * Gives each record field one shared key, so that code reading rows and nested values names a
 * field through a constant and a misspelt name fails to compile. The keys are inline variables, so
 * the source files that include this header share a single object for each.
 */
#pragma once
// The interned names of the record fields the business rules read: `row[key::monto]`.
#include "store/row.h"

namespace quelvo::domain::key {

inline const store::FieldKey id{"id"};
inline const store::FieldKey fecha{"fecha"};
inline const store::FieldKey cliente_id{"cliente_id"};
inline const store::FieldKey nombre{"nombre"};
inline const store::FieldKey modalidad{"modalidad"};
inline const store::FieldKey plazo_dias{"plazo_dias"};
// Read from orders and deliveries as a whole; the text of a single order line is under detalle.
inline const store::FieldKey descripcion{"descripcion"};
inline const store::FieldKey detalle{"detalle"};
inline const store::FieldKey monto{"monto"};
// A delivery's own total, while an order keeps its under total; the commission report prefers this
// one unless it is 0.
inline const store::FieldKey monto_total{"monto_total"};
inline const store::FieldKey monto_cobrado{"monto_cobrado"};
inline const store::FieldKey resultado{"resultado"};
inline const store::FieldKey estado{"estado"};
inline const store::FieldKey preventa_id{"preventa_id"};
inline const store::FieldKey origen_tipo{"origen_tipo"};
inline const store::FieldKey origen_id{"origen_id"};
inline const store::FieldKey cuenta{"cuenta"};
inline const store::FieldKey pagada{"pagada"};
inline const store::FieldKey con_iva{"con_iva"};
inline const store::FieldKey neto{"neto"};
inline const store::FieldKey iva{"iva"};
inline const store::FieldKey total{"total"};
inline const store::FieldKey lineas{"lineas"};
inline const store::FieldKey cantidad{"cantidad"};
// Here the stored name differs from the constant's: changing it to producto_id would stop stock
// from matching order lines by id.
inline const store::FieldKey producto_id{"productoId"};
inline const store::FieldKey entrega_id{"entrega_id"};
inline const store::FieldKey vendedor_id{"vendedor_id"};
// The rate kept in the order itself; comision is the seller's percentage in the catalog, used when
// the order has no readable rate.
inline const store::FieldKey comision_pct{"comision_pct"};
inline const store::FieldKey vendedores{"vendedores"};
inline const store::FieldKey comision{"comision"};
inline const store::FieldKey stock{"stock"};
inline const store::FieldKey miles{"miles"};
inline const store::FieldKey cuit{"cuit"};
inline const store::FieldKey lista{"lista"};

}  // namespace quelvo::domain::key
