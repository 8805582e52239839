/*
 * Fills gaps between vouchers, receivers and customers in two steps. repair_receivers makes a
 * receiver for each named party on a voucher that no receiver matches, and repair_customers
 * creates or completes a customer from each named receiver. The second reads the receivers table,
 * so receivers made by the first reach the customers only if it runs first. Both search a copied
 * list of rows that grows as they go, so a repeated party finds what was just added.
 */
#include "store/opening/legacy_receivers.h"

#include <vector>

#include "domain/comparison.h"
#include "domain/ids.h"
#include "domain/text.h"

namespace quelvo::store {
namespace {

// A field written as text the way the earlier edition did: text as it is, numbers and booleans in
// their usual form, nothing for a missing or null field.
std::string text_of(const boost::json::value* value) {
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_bool()) return value->get_bool() ? "true" : "false";
  // A nested object or list reads as empty, so the repairs treat it like a missing field.
  if (value->is_object() || value->is_array()) return {};
  return to_json_text(*value);
}

std::string text_of(const boost::json::object& row, std::string_view field) {
  return text_of(row.if_contains(field));
}

std::string text_of(Value value) {
  if (value.missing()) return {};
  boost::json::value plain = value.to_json();
  return text_of(&plain);
}

std::string first_non_empty(std::initializer_list<std::string> choices) {
  for (const std::string& choice : choices)
    if (!choice.empty()) return choice;
  return {};
}

std::vector<boost::json::object> objects_of(const TableHandle& table) {
  std::vector<boost::json::object> out;
  table.for_each([&](const Row& row) { out.push_back(row.to_object()); });
  return out;
}

const FieldKey kRazonSocial("razon_social");
const FieldKey kCuit("cuit");
const FieldKey kCondicion("condicion");
const FieldKey kUpdatedAt("updated_at");

bool receiver_known(const std::vector<boost::json::object>& receivers, const std::string& name,
                    const std::string& cuit) {
  std::string lower_name = domain::lower_case(name);
  for (const auto& receiver : receivers) {
    std::string receiver_cuit = text_of(receiver, "cuit");
    // A voucher with a CUIT matches on that alone. One without it matches by name, and only a
    // receiver that has no CUIT either: a receiver "ana" with a CUIT does not cover a voucher for
    // "Ana" without one, which gets its own receiver.
    if (!cuit.empty() ? receiver_cuit == cuit
                      : receiver_cuit.empty() &&
                            domain::lower_case(text_of(receiver, "nombre")) == lower_name)
      return true;
  }
  return false;
}

}  // namespace

void repair_receivers(TableStore& store) {
  TableHandle receivers_table = store["receptores"];
  std::vector<boost::json::object> receivers = objects_of(receivers_table);
  std::vector<boost::json::object> created;
  store["comprobantes"].for_each([&](const Row& voucher) {
    std::string name(domain::trim(text_of(voucher[kRazonSocial])));
    std::string cuit = text_of(voucher[kCuit]);
    if (name.empty() || receiver_known(receivers, name, cuit)) return;
    std::string stamp = text_of(voucher[kUpdatedAt]);
    // The new row joins the list being searched, so the next voucher for the same party makes no
    // second receiver.
    receivers.push_back({{"id", domain::new_id()},
                         {"nombre", name},
                         {"cuit", cuit},
                         {"condicion", text_of(voucher[kCondicion])},
                         {"updated_at", stamp.empty() ? domain::now_stamp() : stamp}});
    created.push_back(receivers.back());
  });
  for (const auto& receiver : created) receivers_table.put(receiver);
}

namespace {

// The customers as the repair sees them, with their names lower-cased once.
struct CustomerList {
  // One index means the same customer in all three vectors, so a row whose fiscal name changes
  // needs its lower-cased copy renewed too.
  std::vector<boost::json::object> rows;
  std::vector<std::string> lower_names;
  std::vector<std::string> lower_fiscal_names;

  void add(boost::json::object row) {
    lower_names.push_back(domain::lower_case(text_of(row, "nombre")));
    lower_fiscal_names.push_back(domain::lower_case(text_of(row, "razon_social")));
    rows.push_back(std::move(row));
  }

  // By CUIT when there is one, else (or when none has it) by name, else by fiscal name.
  std::optional<std::size_t> find(const std::string& name, const std::string& cuit) const {
    if (!cuit.empty())
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (text_of(rows[i], "cuit") == cuit) return i;
    // Every name is tried before any fiscal name. The name must not be empty, or it would match a
    // customer whose own is empty.
    std::string lower = domain::lower_case(name);
    for (const auto* names : {&lower_names, &lower_fiscal_names})
      for (std::size_t i = 0; i < rows.size(); ++i)
        if ((*names)[i] == lower) return i;
    return std::nullopt;
  }
};

boost::json::object completed_customer(boost::json::object customer, const std::string& name,
                                       const std::string& cuit, const std::string& condition) {
  // A customer still waiting to be sent as new keeps its insert mark; an update mark would lose
  // the fact that it is new.
  std::string marker = text_of(customer, "sync_state") == "insert" ? "insert" : "update";
  customer["razon_social"] = first_non_empty({text_of(customer, "razon_social"), name});
  customer["cuit"] = first_non_empty({text_of(customer, "cuit"), cuit});
  customer["condicion_iva"] = first_non_empty({text_of(customer, "condicion_iva"), condition});
  customer["updated_at"] = domain::now_stamp();
  customer["sync_state"] = marker;
  return customer;
}

boost::json::object new_customer(const std::string& name, const std::string& cuit,
                                 const std::string& condition, const std::string& stamp) {
  // Without a CUIT this row still counts as incomplete, so a later receiver of the same name can
  // supply one.
  return {{"id", domain::new_id()},
          {"nombre", name},
          {"razon_social", name},
          {"telefono", ""},
          {"modalidad", "cuenta_corriente"},
          {"cuit", cuit},
          {"condicion_iva", condition},
          {"updated_at", stamp.empty() ? domain::now_stamp() : stamp},
          {"sync_state", "insert"}};
}

}  // namespace

void repair_customers(TableStore& store) {
  TableHandle customers_table = store["clientes"];
  CustomerList customers;
  for (auto& row : objects_of(customers_table)) customers.add(std::move(row));
  for (const Row& receiver : store["receptores"].to_array()) {
    boost::json::object fields = receiver.to_object();
    std::string name(domain::trim(text_of(fields, "nombre")));
    std::string cuit = text_of(fields, "cuit");
    std::string condition = text_of(fields, "condicion");
    if (name.empty()) continue;
    std::optional<std::size_t> found = customers.find(name, cuit);
    if (!found) {
      // Joining the list lets later receivers match this customer. After an Ana with CUIT 20,
      // another Ana with CUIT 30 finds nobody by CUIT but finds this one by name, and since it is
      // complete it keeps 20.
      customers.add(new_customer(name, cuit, condition, text_of(fields, "updated_at")));
      customers_table.put(customers.rows.back());
      continue;
    }
    boost::json::object& customer = customers.rows[*found];
    // Only these two fields decide: an empty condicion_iva alone does not cause a write.
    if (!text_of(customer, "razon_social").empty() && !text_of(customer, "cuit").empty()) continue;
    customer = completed_customer(customer, name, cuit, condition);
    customers.lower_fiscal_names[*found] = domain::lower_case(text_of(customer, "razon_social"));
    customers_table.put(customer);
  }
}

}  // namespace quelvo::store
