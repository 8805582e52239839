/*
 * Builds the SQL for writing or deleting many rows at once, its text depending only on the count.
 * SQLite numbers $ parameters by first appearance, so the numbers must rise through the text to
 * match the binding order.
 */
#include "store/statements.h"

namespace quelvo::store::statements {

std::string bulk_put(std::size_t rows) {
  std::string sql = "INSERT INTO filas (tabla, clave, datos) VALUES ";
  for (std::size_t i = 0; i < rows; ++i) {
    // Two rows give ($1, $2, $3), ($4, $5, $6).
    std::size_t first = i * 3 + 1;
    if (i) sql += ", ";
    sql += "($" + std::to_string(first) + ", $" + std::to_string(first + 1) + ", $" +
           std::to_string(first + 2) + ")";
  }
  sql += " ON CONFLICT(tabla, clave) DO UPDATE SET datos = excluded.datos";
  return sql;
}

std::string bulk_delete(std::size_t keys) {
  std::string sql = "DELETE FROM filas WHERE tabla = $1 AND clave IN (";
  for (std::size_t i = 0; i < keys; ++i) {
    if (i) sql += ", ";
    // $1 is the table, so two keys give IN ($2, $3).
    sql += "$" + std::to_string(i + 2);
  }
  sql += ")";
  return sql;
}

}  // namespace quelvo::store::statements
