#pragma once
// Reading every stored row at opening. A store of years holds a million rows; reading them is most
// of the wait before the first screen, so the file is read in two halves at once, each with its
// own connection, thread and arena, and the rows are still handed over in the file's order.
#include <filesystem>
#include <functional>
#include <string_view>

#include "store/row.h"
#include "store/sqlite_database.h"

namespace quelvo::store {

// Hands every row of `filas` to `take`, on the calling thread and in the file's order. A row that
// cannot be read throws StoreError naming its table and key; nothing after it is handed over.
void load_stored_rows(SqliteDatabase& db, const std::filesystem::path& file,
                      const std::function<void(std::string_view tabla, Row row)>& take);

}  // namespace quelvo::store
