/*
 * Reads the text of a file back into a Backup, or into the message that explains the refusal.
 * read_file_text strips and parses it, read_backup_file sorts it by `formato`, and read_backup
 * rebuilds the parts through the same extracts used for writing. Table records are moved out of
 * the parsed document, which is used up on the way. A lista or carga file is only recognised here,
 * with neither backup nor error in the answer.
 */
#include "backup/backup_reader.h"

#include <boost/json/parse.hpp>

#include "domain/fields.h"
#include "domain/settings.h"
#include "domain/text.h"

namespace quelvo::backup {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

constexpr std::string_view kEmpty = "El archivo está vacío.";
constexpr std::string_view kTooLarge = "El archivo es demasiado grande.";
constexpr std::string_view kNotQuelvo = "Este archivo no es de Quelvo.";
constexpr std::string_view kDamaged = "El archivo está dañado y no se puede leer.";
constexpr std::string_view kPercentages =
    "El respaldo no tiene los porcentajes de las cuentas en regla.";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

FileReading failed(std::string_view message) { return {value(), std::string(message)}; }

// The JSON part of the text: all of it, or what follows the header line.
std::optional<std::string_view> json_part(std::string_view text) {
  // front needs a text that is not empty, which read_file_text has checked. A text that opens with
  // the brace needs no header line.
  if (text.front() == '{') return text;
  std::size_t line_feed = text.find('\n');
  if (line_feed == std::string_view::npos) return std::nullopt;
  std::string_view first_line = text.substr(0, line_feed);
  if (first_line.ends_with('\r')) first_line.remove_suffix(1);
  // "QUELVO 1" passes, and so does any other number, as the version is not compared. Trimming
  // removes the final space of a bare "QUELVO ", which is then refused.
  if (!domain::trim(first_line).starts_with("QUELVO ")) return std::nullopt;
  return text.substr(line_feed + 1);
}

// The records of one table, moved out of the parsed document rather than copied.
std::vector<object> clean_records(value* list) {
  std::vector<object> records;
  if (!list || !list->is_array()) return records;
  array& elements = list->get_array();
  records.reserve(elements.size());
  for (value& element : elements) {
    if (!has_text_id(element)) continue;
    // Cleaned in place and then moved out, so a second pass over the same list would not find
    // these records.
    clean_record(element.get_object());
    records.push_back(std::move(element.get_object()));
  }
  return records;
}

object object_at(const object& document, std::string_view key) {
  const value* found = document.if_contains(key);
  return found && found->is_object() ? found->get_object() : object();
}

std::vector<Account> accounts_of(const array& given) {
  // The digest travels under `firma`; older files may carry it as `hash`.
  array users;
  for (const value& element : given) {
    if (!element.is_object()) continue;
    object user = element.get_object();
    std::string_view firma = domain::text_field(user, "firma");
    // The right side makes its own string before user["hash"] may add a member and move the
    // storage that firma points into.
    user["hash"] =
        firma.empty() ? std::string(domain::text_field(user, "hash")) : std::string(firma);
    users.push_back(std::move(user));
  }
  std::vector<Account> accounts;
  for (const value& extracted : accounts_extract(users)) {
    // accounts_extract always sets `activo` as a boolean and `areas` as an array, so neither at
    // nor the conversions throw here.
    const object& account = extracted.get_object();
    accounts.push_back({std::string(domain::text_field(account, "id")),
                        std::string(domain::text_field(account, "nombre")),
                        std::string(domain::text_field(account, "rol")),
                        account.at("activo").as_bool(), account.at("areas").as_array(),
                        std::string(domain::text_field(account, "firma"))});
  }
  return accounts;
}

BackupReading read_backup(object& document) {
  remove_sensitive_fields(document);
  Backup backup;
  backup.config = settings_extract(object_at(document, "config"));
  // Tested before the rest is built. A missing config arrives as four zero percentages, since
  // settings_extract fills in 0.
  if (!domain::sums_to_100(domain::percentages(backup.config)))
    return {FileKind::respaldo, std::nullopt, std::string(kPercentages)};
  backup.version = domain::number_field(document, "version").value_or(1);
  backup.creado = domain::text_field(document, "creado");
  backup.empresa = company_extract(object_at(document, "empresa"));
  // A file without this member leaves backup.numeracion as constructed; one whose value is not an
  // object gets zeros for the four types.
  if (const value* numeracion = document.if_contains("numeracion")) {
    backup.numeracion =
        numbering_extract(numeracion->is_object() ? numeracion->get_object() : object());
  }
  if (const value* catalogo = document.if_contains("catalogo")) {
    object lists;
    for (std::string_view list : {"vendedores", "precios", "proveedores"}) {
      const value* found =
          catalogo->is_object() ? catalogo->get_object().if_contains(list) : nullptr;
      lists[list] = clean_record_list(found ? *found : value());
    }
    backup.catalogo = std::move(lists);
  }
  // Accounts that are not an array are treated as absent, unlike the two parts above, which are
  // set whenever their name is present.
  if (const value* cuentas = document.if_contains("cuentas"); cuentas && cuentas->is_array())
    backup.cuentas = accounts_of(cuentas->get_array());
  for (std::size_t t = 0; t < kBackupTables.size(); ++t)
    backup.tables[t] = clean_records(document.if_contains(kBackupTables[t]));
  return {FileKind::respaldo, std::move(backup), {}};
}

}  // namespace

FileReading read_file_text(std::string_view text, std::size_t largest) {
  // The mark has to go before json_part looks at the first character, since it is neither a brace
  // nor part of the header.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  text = domain::trim(text);
  if (text.empty()) return failed(kEmpty);
  // Surrounding blanks are already gone and do not count; a text of exactly `largest` bytes
  // passes.
  if (text.size() > largest) return failed(kTooLarge);
  std::optional<std::string_view> json = json_part(text);
  if (!json) return failed(kNotQuelvo);
  boost::system::error_code error;
  // This overload reports bad JSON through error instead of throwing.
  value document = boost::json::parse(*json, error);
  if (error) return failed(kDamaged);
  return {std::move(document), {}};
}

BackupReading read_backup_file(std::string_view text, std::size_t largest) {
  FileReading reading = read_file_text(text, largest);
  if (!reading.error.empty()) return {FileKind::respaldo, std::nullopt, std::move(reading.error)};
  if (!reading.document.is_object())
    return {FileKind::respaldo, std::nullopt, std::string(kNotQuelvo)};
  object& document = reading.document.get_object();
  std::string_view formato = domain::text_field(document, "formato");
  if (formato == "quelvo-lista") return {FileKind::lista, std::nullopt, {}};
  if (formato == "quelvo-carga") return {FileKind::carga, std::nullopt, {}};
  if (formato != "quelvo-respaldo")
    return {FileKind::respaldo, std::nullopt, std::string(kNotQuelvo)};
  return read_backup(document);
}

}  // namespace quelvo::backup
