#pragma once
// Earlier versions kept the fiscal data of invoiced customers apart, as "receivers". These repairs
// carry that data into the customers table: every named receiver of a voucher becomes a receiver,
// and every receiver ends up as a customer, matched by CUIT or name or newly created.
//
// A receiver without CUIT whose customer has a fiscal name but no CUIT matches again at every
// start, and that customer is rewritten (and so sent again) each time, as the earlier edition
// did; only its stamp changes.
#include "store/table_store.h"

namespace quelvo::store {

void repair_receivers(TableStore& store);
void repair_customers(TableStore& store);

}  // namespace quelvo::store
