// Security copies on a real store file, with the host's own daily-copy command writing into a
// temporary data folder and the store's clock moved by hand.
#include "backup/security_copies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "actions/money_fixture.h"
#include "backup/backup_state.h"
#include "backup/copy_actions.h"
#include "backup/restore.h"
#include "host/commands/daily_copy.h"
#include "support/small_disk.h"

namespace quelvo::test {
namespace {

using namespace std::chrono_literals;

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SecurityCopiesTest : public MoneyActionsTest {
 protected:
  void SetUp() override {
    MoneyActionsTest::SetUp();
    shell::HostServices host;
    host.daily_copy = [this](std::string_view nombre, std::string_view contenido) {
      host::CommandAnswer answer =
          host::save_daily_copy(nombre, contenido, [this] { return data.path(); });
      if (answer.is_rejection()) return shell::HostAnswer{false, answer.rejection()};
      return shell::HostAnswer{true, std::string(answer.answer().as_string())};
    };
    backup::backup_state(*app.store).host = host;
    copies = std::make_unique<backup::SecurityCopies>(*app.store, lock, false);
  }
  void TearDown() override { copies.reset(); }

  std::string stored_copy() {
    const store::Row* copy = app.tables->table("meta").get("copia_seguridad");
    return copy ? std::string((*copy)[store::FieldKey("texto")].str()) : std::string();
  }

  TempFolder data;
  std::mutex lock;
  std::unique_ptr<backup::SecurityCopies> copies;
};

// Ten changes 200 ms apart make one copy, 1.5 s after the last of them; the copy's own write
// schedules no other.
TEST_F(SecurityCopiesTest, ABurstOfChangesMakesOneCopyAfterTheLast) {
  for (int i = 0; i < 10; ++i) {
    app.now += 200ms;
    app.tables->table("movimientos")
        .put(args(R"({"id":"m)" + std::to_string(i) + R"(","monto":1})"));
  }
  const auto last = app.now;
  EXPECT_EQ(copies->next_copy(), last + 1500ms);
  app.now = last + 1499ms;
  EXPECT_FALSE(copies->run_if_due());
  EXPECT_EQ(stored_copy(), "");
  app.now = last + 1500ms;
  EXPECT_TRUE(copies->run_if_due());
  EXPECT_EQ(copies->next_copy(), std::nullopt);
  EXPECT_FALSE(copies->copia_en_curso());
  const store::Row* copy = app.tables->table("meta").get("copia_seguridad");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((*copy)[store::FieldKey("registros")].integer(), 11);  // the customer and ten moves
  EXPECT_EQ((*copy)[store::FieldKey("creado")].str(), app.store->now_stamp());
}

TEST_F(SecurityCopiesTest, TheCopyGoesToTheStoreTheDaysFileAndTheChosenFolder) {
  TempFolder chosen;
  ASSERT_TRUE(backup::fijar_carpeta(*app.store, chosen.path()).ok);
  EXPECT_TRUE(backup::carpeta_fijada(*app.store));
  const backup::CopyAnswer answer = copies->guardar_copia_seguridad();
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_TRUE(answer.en_carpeta);
  EXPECT_EQ(answer.ruta, (data.path() / "copias" / "Quelvo-2026-03-10.quelvo").string());
  const std::string text = stored_copy();
  EXPECT_TRUE(text.starts_with("QUELVO 1\n"));
  EXPECT_EQ(file_text(answer.ruta), text);
  EXPECT_EQ(file_text(chosen.path() / "Quelvo-datos.quelvo"), text);

  // A folder that disappeared is skipped; the copy still counts as written.
  std::filesystem::remove_all(chosen.path());
  const backup::CopyAnswer without_folder = copies->guardar_copia_seguridad();
  EXPECT_TRUE(without_folder.ok);
  EXPECT_FALSE(without_folder.en_carpeta);
  EXPECT_FALSE(std::filesystem::exists(chosen.path()));
}

// A full or read-only disk under the chosen folder and the data folder's `copias`: the copy is
// still kept in the store, the two files are reported as not written, and the copies already there
// stay whole rather than cut short.
TEST_F(SecurityCopiesTest, AFullOrReadOnlyDiskKeepsTheCopiesAlreadyThere) {
  for (const bool read_only : {false, true}) {
    SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "No se pudo montar un disco pequeño: " << disk.refusal();
    backup::backup_state(*app.store).host.daily_copy = [&](std::string_view nombre,
                                                           std::string_view contenido) {
      host::CommandAnswer answer =
          host::save_daily_copy(nombre, contenido, [&] { return disk.path() / "datos"; });
      if (answer.is_rejection()) return shell::HostAnswer{false, answer.rejection()};
      return shell::HostAnswer{true, std::string(answer.answer().as_string())};
    };
    ASSERT_TRUE(backup::fijar_carpeta(*app.store, disk.path()).ok);
    const backup::CopyAnswer first = copies->guardar_copia_seguridad();
    ASSERT_TRUE(first.ok && first.en_carpeta && !first.ruta.empty()) << first.error;
    const std::string earlier = file_text(first.ruta);

    // A longer copy than the last, so writing over the last one could not have made room for it.
    app.tables->table("movimientos")
        .put({{"id", read_only ? "m8" : "m9"}, {"monto", 1}, {"detalle", std::string(65536, 'x')}});
    if (read_only)
      ASSERT_TRUE(disk.set_read_only(true));
    else
      disk.fill();
    const backup::CopyAnswer second = copies->guardar_copia_seguridad();
    EXPECT_TRUE(second.ok) << read_only << " " << second.error;
    EXPECT_FALSE(second.en_carpeta) << read_only;
    EXPECT_EQ(second.ruta, "") << read_only;
    EXPECT_NE(stored_copy(), earlier) << read_only;
    EXPECT_EQ(file_text(first.ruta), earlier) << read_only;
    EXPECT_EQ(file_text(disk.path() / "Quelvo-datos.quelvo"), earlier) << read_only;
  }
}

TEST_F(SecurityCopiesTest, WithoutAServerTheSyncTriggerAsksForACopyWithinAMoment) {
  ASSERT_FALSE(app.store->nube());
  app.now += 10s;
  EXPECT_TRUE(app.store->sincronizar().get().at("ok").as_bool());
  EXPECT_EQ(copies->next_copy(), app.now + backup::CopySchedule::kSettle);
  EXPECT_FALSE(copies->run_if_due());
  app.now += backup::CopySchedule::kSettle;
  EXPECT_TRUE(copies->run_if_due());
}

TEST_F(SecurityCopiesTest, RecoveryIsOfferedOnlyWhenTheEightTablesAreEmpty) {
  app.tables->table("clientes").clear();
  app.tables->table("meta").put(args(
      R"({"key":"copia_seguridad","creado":"2026-03-09T10:00:00.000Z","registros":12,)"
      R"("texto":"QUELVO 1\n{\"formato\":\"quelvo-respaldo\",\"config\":{\"porcentaje_1\":100},)"
      R"(\"clientes\":[{\"id\":\"c7\",\"nombre\":\"Vuelve\"}]}"})"));
  ASSERT_TRUE(backup::copia_para_recuperar(*app.store));
  backup::follow_copies_at_start(*app.store);
  EXPECT_EQ(backup::aviso_copia(*app.store), "2026-03-09T10:00:00.000Z");

  for (std::string_view table : backup::kBackupTables) {
    app.tables->table(table).put(args(R"({"id":"uno"})"));
    EXPECT_FALSE(backup::copia_para_recuperar(*app.store)) << table;
    app.tables->table(table).clear();
  }

  const shell::ActionResult recovered = backup::restaurar_copia(*app.store);
  ASSERT_TRUE(recovered.ok) << recovered.error;
  EXPECT_EQ(backup::aviso_copia(*app.store), "");
  EXPECT_NE(app.tables->table("clientes").get("c7"), nullptr);
  // The copy replaced by the restore is kept, and is what a later recovery takes when the
  // current copy has no text.
  app.tables->table("meta").put(args(R"({"key":"copia_seguridad","registros":0})"));
  app.tables->table("clientes").clear();
  ASSERT_TRUE(backup::restaurar_copia(*app.store).ok);
  EXPECT_NE(app.tables->table("clientes").get("c7"), nullptr);
}

TEST_F(SecurityCopiesTest, NothingToRecoverOrNoFolderChosenSayWhy) {
  EXPECT_EQ(backup::restaurar_copia(*app.store).error, "No hay una copia para recuperar.");
  EXPECT_EQ(backup::fijar_carpeta(*app.store, std::nullopt).error,
            "No se eligió una carpeta. Los datos siguen guardados en la aplicación.");
  EXPECT_EQ(backup::fijar_carpeta(*app.store, data.path() / "no-existe").error,
            "Sin permiso, la copia queda dentro de la aplicación.");
  EXPECT_EQ(app.tables->table("meta").get("carpeta_seguridad"), nullptr);
  EXPECT_FALSE(backup::carpeta_fijada(*app.store));
}

}  // namespace
}  // namespace quelvo::test
