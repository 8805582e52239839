#pragma once
// The shared documents of the `meta` table and how two versions of one are reconciled. Three of
// them are lists merged entry by entry (users, visits, the deletion list); the others are taken
// whole from the newer side.
#include <array>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quelvo::sync {

inline constexpr std::array<std::string_view, 8> kSharedDocuments = {
    "catalogo", "gestiones", "usuarios",     "actualizacion",
    "servidor", "bajas",     "info_empresa", "recorrido"};

bool is_shared_document(std::string_view key);
bool is_list_document(std::string_view key);

// The server form: no `sync_state` nor `key`, `updated_at` as sent, sellers without their codes.
boost::json::object document_payload(std::string_view key, const boost::json::object& document,
                                     std::string_view updated_at);

boost::json::array entry_merge(const boost::json::array& a, const boost::json::array& b,
                               std::size_t cap = 400);
boost::json::array deletion_merge(const boost::json::array& a, const boost::json::array& b,
                                  std::size_t cap = 5000);
// `lista` and `bajas` of two users documents, merged.
boost::json::object users_merge(const boost::json::object& local,
                                const boost::json::object& remote);

// The local version after taking the server's row (`id`, `datos`, `updated_at`).
boost::json::object document_merge(std::string_view key, const boost::json::object& local,
                                   const boost::json::object& server_row);
// The merged version stamped later than both sides and marked to be sent.
boost::json::object merge_and_bump(std::string_view key, const boost::json::object& local,
                                   const boost::json::object& server_row, std::string_view now);
// Whether a merged list holds entries the server's payload lacks or has older.
bool has_news(std::string_view key, const boost::json::object& merged,
              const boost::json::object& server_datos);

enum class DocumentDecision { tomar, dejar, reenviar };
// `local` is null when this device has no such document.
DocumentDecision document_decision(std::string_view key, std::string_view server_updated_at,
                                   const boost::json::object* local);

// Tombstones: the ids of a table in the deletion list.
std::unordered_set<std::string> deleted_ids(const boost::json::object& deletion_list,
                                            std::string_view table);

std::string text_field(const boost::json::object& object, std::string_view key);

}  // namespace quelvo::sync
