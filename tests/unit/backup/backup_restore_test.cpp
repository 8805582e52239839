// Backups on real store files: what one computer saves opens on another as the same records, a
// file that is not a proper backup changes nothing, and a write that fails half-way through the
// restore leaves every table as it was.
#include <gtest/gtest.h>

#include "actions/money_fixture.h"
#include "backup/backup_document.h"
#include "backup/backup_reader.h"
#include "backup/restore.h"
#include "backup/security_copies.h"

namespace quelvo::test {
namespace {

using backup::abrir_respaldo;

// One record in each of the eight tables, some carrying fields a backup must not take along.
void fill_every_table(store::TableStore& tables) {
  auto put = [&](std::string_view table, std::string_view fields) {
    tables[table].put(args(fields));
  };
  // The hash must not leave this computer, and the sync_state of insert must arrive as synced.
  put("clientes",
      R"({"id":"c1","nombre":"Almacén Don Tito","hash":"secreto","sync_state":"insert"})");
  put("entregas", R"({"id":"e1","cliente_id":"c1","monto":150000,"fecha":"2026-03-10",)"
                  R"("sync_state":"update"})");
  put("cobros", R"({"id":"k1","cliente_id":"c1","monto":5000,"fecha":"2026-03-10"})");
  put("repartos", R"({"id":"r1","origen_id":"e1","cuenta":1,"monto":150000})");
  put("compras", R"({"id":"p1","proveedor":"Molino","total":90000,"pagada":false})");
  put("movimientos", R"({"id":"m1","tipo":"retiro","cuenta":4,"monto":1000})");
  put("comprobantes", R"({"id":"v1","tipo":"B","numero":40,"token":"abc"})");
  put("preventas", R"({"id":"o1","cliente_id":"c1","estado":"pendiente"})");
  // The catalogue is one meta row with its prices nested inside, so cleaning has to reach into the
  // list: x1 carries a pin to be stripped, and the second price has a number as id, which gets it
  // dropped on restore.
  tables["meta"].put(args(R"({"key":"catalogo","precios":[{"id":"x1","nombre":"Harina",)"
                          R"("pin":"1"},{"id":7,"nombre":"sin id de texto"}],"vendedores":[]})"));
  tables["meta"].put(args(R"({"key":"info_empresa","telefono":"11 5555-0000","zona":"Oeste"})"));
}

// The creation stamp is passed in rather than read from a clock, so a test can compare it exactly
// after the restore.
std::string backup_of(store::TableStore& tables, std::string_view creado) {
  return backup::backup_text(backup::gather_backup_source(tables), creado);
}

class BackupTest : public MoneyActionsTest {};

TEST_F(BackupTest, ABackupOpensOnAnotherComputerAsTheSameRecordsAllSynced) {
  fill_every_table(*app.tables);
  const std::string text = backup_of(*app.tables, "2026-03-10T15:00:00.000Z");
  // Pins the header line and the order of the first keys, not just their presence.
  ASSERT_TRUE(text.starts_with("QUELVO 1\n{\"formato\":\"quelvo-respaldo\",\"version\":1,"));
  // Searches the whole text, so the customer's hash may not turn up under another field name
  // either.
  EXPECT_EQ(text.find("secreto"), std::string::npos);
  // A user's hash does travel, unlike a customer's, but under the name firma. The restore puts it
  // back under hash, as checked at the end.
  const std::string ana_hash = std::string(
      app.store->document_object("usuarios").at("lista").as_array()[0].at("hash").as_string());
  EXPECT_NE(text.find("\"firma\":\"" + ana_hash + "\""), std::string::npos);

  AppFixture other;
  const shell::ActionResult opened = abrir_respaldo(*other.store, text);
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.extra.at("creado").as_string(), "2026-03-10T15:00:00.000Z");
  for (std::string_view table : backup::kBackupTables) {
    std::vector<store::Row> here = app.tables->table(table).to_array();
    std::vector<store::Row> there = other.tables->table(table).to_array();
    // An assertion that stops the test, because the lines below read the first row of both lists.
    ASSERT_EQ(there.size(), here.size()) << table;
    // The expected row is the source row without hash and token and with sync_state set to synced.
    // Customer c1 thus loses its hash and goes from insert to synced, while payment k1, which had
    // no sync_state, gains one. Key order does not matter when JSON objects are compared.
    json::object expected = here[0].to_object();
    for (const char* field : {"hash", "token"}) expected.erase(field);
    expected["sync_state"] = "synced";
    EXPECT_EQ(there[0].to_object(), expected) << table;
  }
  const json::object catalogo = other.store->document_object("catalogo");
  EXPECT_EQ(json::serialize(catalogo.at("precios")),
            R"([{"id":"x1","nombre":"Harina","sync_state":"synced"}])");
  EXPECT_EQ(other.store->document_object("info_empresa").at("zona").as_string(), "Oeste");
  const json::array lista = other.store->document_object("usuarios").at("lista").as_array();
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].at("nombre").as_string(), "Ana");
  EXPECT_EQ(lista[0].at("hash").as_string(), ana_hash);
  // What is restored came from elsewhere: nothing of it is sent to the server as a change.
  EXPECT_EQ(other.store->pendientes(), 0u);
}

// The backup is named by the UTC day of its creation, the daily copy by the Buenos Aires day: at
// 22:30 of 31 January in Buenos Aires it is already 1 February in UTC.
TEST(BackupNames, BackupByTheUtcDayDailyCopyByTheBuenosAiresDay) {
  // The same instant as the text stamp below, built as a time point because daily_copy_name takes
  // one.
  const auto moment = std::chrono::sys_days{std::chrono::year{2027} / 2 / 1} +
                      std::chrono::hours{1} + std::chrono::minutes{30};
  EXPECT_EQ(backup::backup_file_name("2027-02-01T01:30:00.000Z"), "Quelvo-2027-02-01.quelvo");
  EXPECT_EQ(backup::daily_copy_name(moment), "Quelvo-2027-01-31.quelvo");
}

TEST_F(BackupTest, AFileThatIsNotAProperBackupChangesNothingAndSaysWhy) {
  fill_every_table(*app.tables);
  const std::string good = backup_of(*app.tables, "2026-03-10T15:00:00.000Z");
  // The JSON after the header line, used at the end to open a backup that has no header.
  const std::string document = good.substr(good.find('\n') + 1);
  // Returns a copy of the good backup with just the value of porcentaje_4 replaced, up to the next
  // comma, so the refusal is due to the percentages alone. The key must be present and followed by
  // a comma; if it were missing, replace would throw.
  auto with_percentages = [&](std::string_view four) {
    std::string changed = good;
    const std::size_t at = changed.find("\"porcentaje_4\":");
    changed.replace(at, changed.find(',', at) - at, "\"porcentaje_4\":" + std::string(four));
    return changed;
  };
  // The cases go from no content to a readable but unacceptable document. Blank space or a byte
  // order mark alone counts as empty, and JSON cut short after the header is damaged. JSON that is
  // not an object is not Quelvo's, and neither is a route, although Quelvo writes that format
  // itself. Two retired formats get their own message.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "El archivo está vacío."},
      {" \n\t \r\n", "El archivo está vacío."},
      {"\xEF\xBB\xBF  ", "El archivo está vacío."},
      {"Hola\n{}", "Este archivo no es de Quelvo."},
      {"sin encabezado ni llaves", "Este archivo no es de Quelvo."},
      {"QUELVO 1\n{\"formato\":\"quelvo-respaldo\",", "El archivo está dañado y no se puede leer."},
      {"QUELVO 1\n[1,2]", "Este archivo no es de Quelvo."},
      {"QUELVO 1\n{\"formato\":\"quelvo-carga\"}",
       "Ese archivo ya no se usa. Los datos van por el servidor."},
      {"{\"formato\":\"quelvo-lista\"}",
       "Ese archivo ya no se usa. Los datos van por el servidor."},
      {"QUELVO 1\n{\"formato\":\"quelvo-ruta\",\"paradas\":[]}", "Este archivo no es de Quelvo."},
      {with_percentages("24.99"), "El respaldo no tiene los porcentajes de las cuentas en regla."},
  };
  // The receiving store has its own administrator and a delivery, so a refused file has something
  // it could wrongly change.
  AppFixture other;
  ASSERT_TRUE(shell::crear_administrador(*other.store, "Eva", "4321", "4321").ok);
  other.tables->table("entregas").put(args(R"({"id":"e9","monto":1})"));
  // Walks store::kTableNames rather than the backup's list of tables, and puts the table name
  // before the row so that equal rows of different tables stay distinct.
  auto rows = [&] {
    std::vector<std::string> all;
    for (std::string_view table : store::kTableNames)
      for (const store::Row& row : other.tables->table(table).to_array())
        all.push_back(std::string(table) + row.to_json());
    return all;
  };
  const auto before = rows();
  for (const auto& c : cases) {
    EXPECT_EQ(abrir_respaldo(*other.store, c.text).error, c.message) << c.text.substr(0, 60);
    // Compared after each case, so a change is reported against the file that caused it.
    EXPECT_EQ(rows(), before) << c.text.substr(0, 60);
  }
  // A header with another number, or plain JSON without one, is read all the same.
  for (const std::string& text : {"QUELVO 7\r\n" + document, document})
    EXPECT_TRUE(abrir_respaldo(*other.store, text).ok) << text.substr(0, 20);
}

// Only a file past a guard far above any backup is refused for its size; the guard is lowered
// here so the test does not need gigabytes.
TEST(BackupReader, OnlyAFilePastTheGuardIsTooLarge) {
  const std::string text = "{\"formato\":\"quelvo-lista\"}";
  // The limit is inclusive: a text one byte over it is refused, and one of exactly that size
  // passes. The second call gives no error even for a retired format, since this step does not
  // judge the format; abrir_respaldo does.
  EXPECT_EQ(backup::read_file_text(text, text.size() - 1).error, "El archivo es demasiado grande.");
  EXPECT_EQ(backup::read_file_text(text, text.size()).error, "");
  EXPECT_GT(backup::kLargestBackupFile, std::size_t{1'000'000'000});
}

TEST_F(BackupTest, ARestoreWhoseThirdTableFailsLeavesAllDataAsItWas) {
  fill_every_table(*app.tables);
  const std::string text = backup_of(*app.tables, "2026-03-10T15:00:00.000Z");
  // Added after the backup was made, so the store differs from the file. Had the restore gone
  // through, cobros would hold one row instead of two.
  app.tables->table("cobros").put(args(R"({"id":"k2","monto":7})"));
  // A security copy for the restore to set aside as copia_anterior. That write has to be undone
  // with the rest, which the last check of this test confirms.
  app.tables->table("meta").put(args(
      R"({"key":"copia_seguridad","creado":"2026-03-09T10:00:00.000Z","registros":9,"texto":"QUELVO 1\n{}"})"));
  // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open with its
  // earlier changes. Putting back the tables already replaced is therefore up to the restore
  // itself, and that is what this test proves.
  run_sql(
      "CREATE TRIGGER tercera_tabla BEFORE INSERT ON filas WHEN NEW.tabla = 'cobros' "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  app.restart();
  // Taken after the restart, so both snapshots come from the reopened store.
  const auto before = filas();
  const shell::ActionResult failed = abrir_respaldo(*app.store, text);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("disco lleno"), std::string::npos) << failed.error;
  EXPECT_EQ(filas(), before);
  EXPECT_EQ(app.tables->table("cobros").count(), 2u);
  EXPECT_EQ(app.tables->table("clientes").count(), 1u);
  EXPECT_EQ(app.store->document("copia_anterior"), nullptr);
}

TEST_F(BackupTest, WhatTheBackupLacksStaysAsItWas) {
  fill_every_table(*app.tables);
  const std::string catalog_before = app.tables->table("meta").get("catalogo")->to_json();
  const std::string users_before = app.tables->table("meta").get("usuarios")->to_json();
  // A file with no catalogue, no users and no customers, and with two deliveries, one of them with
  // a number as id.
  const shell::ActionResult opened = abrir_respaldo(
      *app.store, R"({"formato":"quelvo-respaldo","config":{"porcentaje_1":100},)"
                  R"("entregas":[{"id":"e5","monto":3,"hash":"h"},{"id":5,"monto":4}]})");
  ASSERT_TRUE(opened.ok) << opened.error;
  // The two meta documents the file lacks are kept, but a table it lacks ends up empty, as
  // clientes does below.
  EXPECT_EQ(app.tables->table("meta").get("catalogo")->to_json(), catalog_before);
  EXPECT_EQ(app.tables->table("meta").get("usuarios")->to_json(), users_before);
  EXPECT_EQ(app.tables->table("clientes").count(), 0u);
  // Delivery e5 arrives without its hash and marked synced; the one with id 5 is dropped because
  // its id is not text.
  ASSERT_EQ(app.tables->table("entregas").count(), 1u);
  EXPECT_EQ(app.tables->table("entregas").get("e5")->to_json(),
            R"({"id":"e5","monto":3,"sync_state":"synced"})");
  EXPECT_EQ(app.store->config()->to_object().at("porcentaje_1").to_number<int>(), 100);

  ASSERT_TRUE(abrir_respaldo(*app.store, R"({"formato":"quelvo-respaldo","config":)"
                                         R"({"porcentaje_1":100},"cuentas":[{"id":"u","nombre":)"
                                         R"("Sin firma","rol":"administrador"}]})")
                  .ok);
  // Once the file does carry cuentas, the user list is replaced. The one account in it has no
  // firma and is left out, which leaves an empty list.
  EXPECT_EQ(json::serialize(app.store->document_object("usuarios").at("lista")), "[]");
}

}  // namespace
}  // namespace quelvo::test
