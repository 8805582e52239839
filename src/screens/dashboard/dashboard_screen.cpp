#include "screens/dashboard/dashboard_screen.h"

#include "domain/days.h"
#include "screens/dashboard/dashboard_panels.h"
#include "shell/actions/purchase_actions.h"
#include "shell/frame/page_frame.h"

namespace quelvo::screens {

using namespace ui;

Html DashboardScreen::render(shell::ScreenContext& context) {
  const DashboardFigures figures = dashboard_figures(context.store);
  return shell::page_frame(
      context,
      {.title = "Dashboard",
       .detail = "Vista general de la empresa · " + domain::long_date(figures.today),
       .action_text = "+ Nueva entrega",
       .action_event = "panel.nueva_entrega"},
      join({shell::notice_banner(context), figure_tiles(figures), task_buttons(figures),
            money_in_accounts(figures), month_charts(figures), rankings(figures),
            payables(figures)}));
}

// The answer of a payment is not shown: the purchase leaves the list once it is stored as paid.
void DashboardScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "panel.nueva_entrega") context.go_to = "/entrega/nueva";
  if (event == "panel.pagar") shell::pagar_compra(context.store, context.field("_valor"));
}

}  // namespace quelvo::screens
