#pragma once
// The SQL statements of the table store, written exactly as the earlier edition sent them, so that
// both editions read and write the same `filas` table.
#include <cstddef>
#include <string>

namespace quelvo::store::statements {

inline constexpr std::size_t kRowsPerBulkPut = 300;
inline constexpr std::size_t kKeysPerBulkDelete = 500;

inline const std::string kCreate =
    "CREATE TABLE IF NOT EXISTS filas (tabla TEXT NOT NULL, clave TEXT NOT NULL, "
    "datos TEXT NOT NULL, PRIMARY KEY (tabla, clave))";
inline const std::string kLoad = "SELECT tabla, clave, datos FROM filas";
inline const std::string kPut =
    "INSERT INTO filas (tabla, clave, datos) VALUES ($1, $2, $3) ON CONFLICT(tabla, clave) DO "
    "UPDATE SET datos = excluded.datos";
inline const std::string kDelete = "DELETE FROM filas WHERE tabla = $1 AND clave = $2";
inline const std::string kClear = "DELETE FROM filas WHERE tabla = $1";

std::string bulk_put(std::size_t rows);
std::string bulk_delete(std::size_t keys);

}  // namespace quelvo::store::statements
