#pragma once
// The parts of the dashboard, each drawn from the month's figures.
#include "screens/dashboard/dashboard_figures.h"
#include "ui/html.h"

namespace quelvo::screens {

// The colours of accounts 1 to 4, on the bar, the dots and nowhere else.
inline constexpr std::string_view kAccountColours[] = {"#1e3a5f", "#3d6a9a", "#7f96b3", "#c4d0de"};

// Each account's share of the positive balances, in percent: its width on the bar and, rounded,
// the figure in its row. All 0 when no account holds money.
std::array<double, 4> account_shares(const domain::AccountBalances& balances);

ui::Html figure_tiles(const DashboardFigures& figures);
ui::Html task_buttons(const DashboardFigures& figures);
ui::Html money_in_accounts(const DashboardFigures& figures);
ui::Html month_charts(const DashboardFigures& figures);
ui::Html rankings(const DashboardFigures& figures);
ui::Html payables(const DashboardFigures& figures);

}  // namespace quelvo::screens
