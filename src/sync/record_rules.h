#pragma once
// The rules of exchanging one record: which fields travel, how money changes form on the way, and
// which side wins when both hold a version.
#include <array>
#include <boost/json/object.hpp>
#include <span>
#include <string>
#include <string_view>

namespace quelvo::sync {

inline constexpr std::array<std::string_view, 8> kSyncedTables = {
    "clientes", "entregas",    "cobros",       "repartos",
    "compras",  "movimientos", "comprobantes", "preventas"};

// The fields sent for a table, in order.
std::span<const std::string_view> sent_columns(std::string_view table);
bool is_money_column(std::string_view table, std::string_view column);

// The server's form of a local record: the sent columns only, money as decimal text.
boost::json::object outgoing_payload(std::string_view table, const boost::json::object& record);
// The local form of a server row: money as cents, `sync_state` synced, no `recibido`.
boost::json::object incoming_record(std::string_view table, const boost::json::object& row);

enum class Incoming { tomar, dejar, reenviar };
enum class Outgoing { subir, subir_marcando, tomar };

// What a record needs for the decisions; `found` false when there is no such record.
struct Version {
  bool found = false;
  std::string sync_state;
  std::string updated_at;
  std::string estado;
};

Incoming incoming_decision(std::string_view table, const Version& server, const Version& local);
Outgoing outgoing_decision(std::string_view table, const Version& local, const Version& server);

bool is_closed_order_state(std::string_view estado);
inline bool is_pending(std::string_view sync_state) {
  return sync_state == "insert" || sync_state == "update";
}

}  // namespace quelvo::sync
