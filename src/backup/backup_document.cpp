/*
 * Builds the text of a backup from rows held in memory. gather_backup_source takes row handles out
 * of the table store, and backup_text later writes them without touching the store again. The
 * single documents are reduced by the extract functions, while table rows are streamed as stored,
 * minus the sensitive fields. The reader calls the public extracts as well, so a change to one
 * alters both what is written and what is restored.
 */
#include "backup/backup_document.h"

#include <algorithm>

#include "access/roles.h"
#include "domain/fields.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::backup {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Matched as whole, case-sensitive field names. The access digest of an account is written as
// `firma`, a name not listed here.
constexpr std::array<std::string_view, 11> kSensitive = {
    "acceso",        "pins",        "pin",  "clave", "password", "certificado",
    "clave_privada", "private_key", "hash", "token", "sign"};

constexpr std::array<std::string_view, 4> kNumberingTypes = {"A", "B", "NCA", "NCB"};

struct CompanyLimit {
  std::string_view field;
  std::size_t limit;
};
constexpr std::array<CompanyLimit, 4> kCompanyLimits = {
    {{"telefono", 40}, {"zona", 120}, {"horario", 80}, {"nota", 400}}};

object object_of(const store::Row& row) { return row ? row.to_object() : object(); }

// A text field of a value that may be anything: JSON text for what is not text.
std::string as_text(const value& given) {
  if (given.is_string()) return std::string(given.get_string());
  // When key_text gives no text, the JSON form stands in, so some text always comes out.
  return store::key_text(given).value_or(store::to_json_text(given));
}

bool is_digest(std::string_view text) {
  // Exactly 64 lowercase hexadecimal characters; the same digits in capitals fail.
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A record of the eight tables as it is stored, without the sensitive fields.
void append_record(std::string& out, store::Value record) {
  out += '{';
  // Cleared only once a field is really written, so a skipped one leaves no stray comma:
  // {"pin":1,"id":"a"} becomes {"id":"a"}.
  bool first = true;
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::string_view name = store::FieldKey::name_of(record.key_at(i));
    if (is_sensitive_field(name)) continue;
    if (!first) out += ',';
    first = false;
    store::append_json_string(out, name);
    out += ':';
    record.at(i).append_json(out);
  }
  out += '}';
}

void append_member(std::string& out, std::string_view name, const value& content) {
  // The comma comes first, so the object must already hold a member; in backup_text `creado` is
  // there by then.
  out += ',';
  store::append_json_string(out, name);
  out += ':';
  out += store::to_json_text(content);
}

object catalog_extract(const store::Row& catalogo) {
  object stored = object_of(catalogo);
  object lists;
  for (std::string_view list : {"vendedores", "precios", "proveedores"}) {
    const value* found = stored.if_contains(list);
    // A missing list is passed on as null and comes back as an empty array, so all three names are
    // always written.
    lists[list] = clean_record_list(found ? *found : value());
  }
  return lists;
}

value users_list(const store::Row& usuarios) {
  object stored = object_of(usuarios);
  const value* lista = stored.if_contains("lista");
  return lista ? *lista : value(array());
}

}  // namespace

bool is_sensitive_field(std::string_view name) {
  return std::find(kSensitive.begin(), kSensitive.end(), name) != kSensitive.end();
}

void remove_sensitive_fields(object& record) {
  for (std::string_view name : kSensitive) record.erase(name);
}

BackupSource gather_backup_source(store::TableStore& tables) {
  BackupSource source;
  auto meta = tables["meta"];
  // A null pointer stands for a row that was not found; an empty Row takes its place, and
  // object_of later turns that into an empty object.
  auto row = [](const store::Row* found) { return found ? *found : store::Row(); };
  source.config = row(tables["config"].get(1));
  source.info_empresa = row(meta.get("info_empresa"));
  source.numeracion = row(meta.get("numeracion"));
  source.catalogo = row(meta.get("catalogo"));
  source.usuarios = row(meta.get("usuarios"));
  for (std::size_t t = 0; t < kBackupTables.size(); ++t)
    source.tables[t] = tables[kBackupTables[t]].to_array();
  return source;
}

std::size_t record_count(const BackupSource& source) {
  std::size_t count = 0;
  for (const auto& rows : source.tables) count += rows.size();
  return count;
}

std::string backup_text(const BackupSource& source, std::string_view creado) {
  std::size_t estimate = 4096;
  for (const auto& rows : source.tables)
    for (const store::Row& row : rows) estimate += row.footprint();
  std::string out;
  // A guess to avoid regrowth, not a limit: rows with a total footprint of 1,000,000 reserve
  // 1,506,144 characters.
  out.reserve(estimate + estimate / 2);
  // The first line and the brace after it are what json_part in the reader looks for; the object
  // stays open until the last append.
  out += "QUELVO 1\n{\"formato\":\"quelvo-respaldo\",\"version\":1,\"creado\":";
  store::append_json_string(out, creado);
  append_member(out, "config", settings_extract(object_of(source.config)));
  append_member(out, "empresa", company_extract(object_of(source.info_empresa)));
  append_member(out, "numeracion", numbering_extract(object_of(source.numeracion)));
  append_member(out, "catalogo", catalog_extract(source.catalogo));
  append_member(out, "cuentas", accounts_extract(users_list(source.usuarios)));
  // source.tables and kBackupTables share the index, so names and rows stay paired; a table
  // without rows is written as an empty array.
  for (std::size_t t = 0; t < kBackupTables.size(); ++t) {
    out += ',';
    store::append_json_string(out, kBackupTables[t]);
    out += ":[";
    bool first = true;
    for (const store::Row& row : source.tables[t]) {
      if (!first) out += ',';
      first = false;
      append_record(out, row.root());
    }
    out += ']';
  }
  out += '}';
  return out;
}

std::string backup_file_name(std::string_view creado) {
  // The first ten characters are the date of an ISO time stamp; a shorter text is used whole.
  return "Quelvo-" + std::string(creado.substr(0, 10)) + ".quelvo";
}

object settings_extract(const object& config) {
  object extract;
  for (int n = 1; n <= 4; ++n) {
    std::string number = std::to_string(n);
    extract["nombre_" + number] = domain::text_field(config, "nombre_" + number);
    // A missing percentage is written as 0, and the reader later tests the four together.
    extract["porcentaje_" + number] =
        domain::number_field(config, "porcentaje_" + number).value_or(0);
    extract["proposito_" + number] = domain::text_field(config, "proposito_" + number);
  }
  return extract;
}

object company_extract(const object& empresa) {
  object extract;
  for (const CompanyLimit& field : kCompanyLimits)
    extract[field.field] = domain::cut_text(domain::text_field(empresa, field.field), field.limit);
  return extract;
}

object numbering_extract(const object& numeracion) {
  object extract;
  for (std::string_view type : kNumberingTypes) {
    const value* found = numeracion.if_contains(type);
    // Stored integers are copied exactly; only other values go through number_field, with 0 when
    // it finds none.
    if (found && found->is_int64())
      extract[type] = found->get_int64();
    else if (found && found->is_uint64())
      extract[type] = found->get_uint64();
    else
      extract[type] = domain::number_field(numeracion, type).value_or(0);
  }
  return extract;
}

bool has_text_id(const value& element) {
  if (!element.is_object()) return false;
  const value* id = element.get_object().if_contains("id");
  // A numeric id fails here, unlike in accounts_extract, which turns it into text.
  return id && id->is_string() && !id->get_string().empty();
}

void clean_record(object& record) {
  remove_sensitive_fields(record);
  record["sync_state"] = "synced";
}

array clean_record_list(const value& list) {
  array clean;
  if (!list.is_array()) return clean;
  for (const value& element : list.get_array()) {
    if (!has_text_id(element)) continue;
    // A copy, so the caller's list keeps its fields and sync states. Repeated ids are not merged.
    object record = element.get_object();
    clean_record(record);
    clean.push_back(std::move(record));
  }
  return clean;
}

array accounts_extract(const value& users) {
  array accounts;
  if (!users.is_array()) return accounts;
  for (const value& element : users.get_array()) {
    if (!element.is_object()) continue;
    const object& user = element.get_object();
    const value* id = user.if_contains("id");
    const value* rol = user.if_contains("rol");
    std::string_view nombre = domain::trim(domain::text_field(user, "nombre"));
    if (!id || id->is_null() || !rol || rol->is_null() || nombre.empty()) continue;
    std::string_view hash = domain::text_field(user, "hash");
    // This drops users who have no code as well as those with a malformed digest.
    if (!is_digest(hash)) continue;
    // Active unless exactly false, the same rule as in the reading of the users document.
    const value* activo = user.if_contains("activo");
    const value* areas = user.if_contains("areas");
    array area_list;
    for (const std::string& area : access::normalise_areas(areas ? *areas : value()))
      area_list.emplace_back(area);
    accounts.push_back(object{{"id", as_text(*id)},
                              {"nombre", domain::cut_text(nombre, 40)},
                              {"rol", as_text(*rol)},
                              {"activo", !(activo && activo->is_bool() && !activo->get_bool())},
                              {"areas", std::move(area_list)},
                              {"firma", hash}});
  }
  return accounts;
}

}  // namespace quelvo::backup
