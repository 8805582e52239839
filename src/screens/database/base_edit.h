#pragma once
// Editing one row of the database screen in place: its form, prefilled from the record, and the
// save through the store's correction action for its kind.
#include "screens/database/base_rows.h"

namespace quelvo::screens {

std::string_view base_kind_id(BaseKind kind);  // cliente, cobro, pago, compra, movimiento

// Prefills the working values from the row's record.
void start_base_edit(shell::EventContext& context, BaseKind kind, const store::Row& record);
ui::Html base_edit_form(shell::ScreenContext& context, BaseKind kind);
// `base.guardar`, `base.modalidad`, `base.cliente`, `base.cambiar_cliente`, `base.buscar_cliente`.
bool handle_base_edit_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
