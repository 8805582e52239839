#include "screens/dashboard/dashboard_screen.h"

#include "backup/backup_state.h"
#include "backup/copy_actions.h"
#include "domain/days.h"
#include "screens/dashboard/dashboard_panels.h"
#include "shell/actions/purchase_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

// Shown only while the data is found empty and a security copy holds records.
Html recovery_card(shell::ScreenContext& context) {
  if (backup::aviso_copia(context.store).empty()) return {};
  return element("article", {{"class", "tarjeta aviso-recuperar"}},
                 {element("p", {},
                          {text("Había información guardada en esta computadora y ahora no "
                                "aparece. Puede recuperarla.")}),
                  event_button("Recuperar información", "panel.recuperar", {}, "boton principal")});
}

}  // namespace

Html DashboardScreen::render(shell::ScreenContext& context) {
  const DashboardFigures figures = dashboard_figures(context.store);
  return shell::page_frame(
      context,
      {.title = "Dashboard",
       .detail = "Vista general de la empresa · " + domain::long_date(figures.today),
       .action_text = "+ Nueva entrega",
       .action_event = "panel.nueva_entrega"},
      join({shell::notice_banner(context), recovery_card(context), figure_tiles(figures),
            task_buttons(figures), money_in_accounts(figures), month_charts(figures),
            rankings(figures), payables(figures)}));
}

// The answer of a payment is not shown: the purchase leaves the list once it is stored as paid.
void DashboardScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "panel.nueva_entrega") context.go_to = "/entrega/nueva";
  if (event == "panel.pagar") shell::pagar_compra(context.store, context.field("_valor"));
  if (event == "panel.recuperar") backup::restaurar_copia(context.store);
}

}  // namespace quelvo::screens
