/*
 * Calls dispatch with command names and JSON arguments and checks the result and its effects. The
 * fixture's context replaces the surroundings with two callbacks: one gives a temporary data
 * folder, the other records an installer's arguments and reports a successful start. After a run
 * of refusals both are inspected to show that nothing was written or started. One test passes an
 * empty context instead, to exercise the defaults.
 */
#include "host/commands/dispatcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/files.h"
#include "support/temp_folder.h"

namespace quelvo::host {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installer command judges size, so the empty file is stretched to 5,000,000 bytes, within
    // its accepted range, without writing them.
    ASSERT_FALSE(store::write_file(installer_, ""));
    fs::resize_file(installer_, 5'000'000);
  }

  // Must stay the first member: the two paths below are built from it.
  test::TempFolder temp_;
  const fs::path data_ = temp_.path() / "datos";
  const fs::path installer_ = temp_.path() / "quelvo-setup.exe";
  std::vector<std::vector<std::string>> started_;
  const CommandContext context_{[this] { return data_; },
                                [this](const fs::path&, const std::vector<std::string>& arguments) {
                                  // Returning true makes the command believe the installer
                                  // started, though no process is launched.
                                  started_.push_back(arguments);
                                  return true;
                                }};
};

TEST_F(DispatcherTest, RunsTheDailyCopyWithItsArguments) {
  // "otro" is no argument of this command, and its number does no harm: extra keys are ignored.
  const json::value arguments = {
      {"nombre", "Quelvo-2024-05-01.quelvo"}, {"contenido", "diez bytes"}, {"otro", 5}};
  const CommandAnswer answer = dispatch("guardar_copia_diaria", arguments, context_);
  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  const fs::path copy = data_ / "copias" / "Quelvo-2024-05-01.quelvo";
  EXPECT_EQ(answer.answer(), json::value(copy.string()));
  EXPECT_EQ(store::read_file(copy), "diez bytes");
}

TEST_F(DispatcherTest, RunsTheInstallerHandOff) {
  const CommandAnswer answer =
      dispatch("abrir_instalador", json::object{{"ruta", installer_.string()}}, context_);
  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  EXPECT_TRUE(answer.answer().is_null());
  // One start with exactly one argument.
  EXPECT_EQ(started_, std::vector<std::vector<std::string>>{{"/UPDATE"}});
}

TEST_F(DispatcherTest, RefusesBadCallsBeforeAnyCommandRuns) {
  struct Case {
    std::string_view name;
    json::value arguments;
    std::string rejection;
  };
  const std::string ruta = installer_.string();
  const json::string copy_name = "Quelvo-2024-05-01.quelvo";
  // Command names and argument keys match exactly, so a capital or a trailing space makes them
  // unknown or missing. Arguments must be an object, and each needed one must be present and a
  // text; null counts as present but not as text. The consultar_arca case has all its arguments
  // and is refused for its address.
  const Case cases[] = {
      {"guardar_copia_diaria", json::object{{"nombre", copy_name}},
       "Falta el argumento contenido de guardar_copia_diaria"},
      {"guardar_copia_diaria", json::object{{"contenido", "x"}},
       "Falta el argumento nombre de guardar_copia_diaria"},
      {"guardar_copia_diaria", json::object{{"nombre", copy_name}, {"contenido", 12}},
       "El argumento contenido de guardar_copia_diaria debe ser un texto"},
      {"guardar_copia_diaria", json::object{{"nombre", nullptr}, {"contenido", "x"}},
       "El argumento nombre de guardar_copia_diaria debe ser un texto"},
      {"guardar_copia_diaria", json::array{copy_name, "x"},
       "Los argumentos de guardar_copia_diaria deben ser un objeto"},
      {"abrir_instalador", json::object{}, "Falta el argumento ruta de abrir_instalador"},
      {"abrir_instalador", json::object{{"Ruta", ruta}},
       "Falta el argumento ruta de abrir_instalador"},
      {"abrir_instalador", json::object{{"ruta", json::array{ruta}}},
       "El argumento ruta de abrir_instalador debe ser un texto"},
      {"abrir_instalador", json::value(ruta),
       "Los argumentos de abrir_instalador deben ser un objeto"},
      {"abrir_instalador", nullptr, "Los argumentos de abrir_instalador deben ser un objeto"},
      {"consultar_arca", json::object{{"url", "https://ejemplo"}, {"cuerpo", ""}, {"accion", ""}},
       "Dirección de ARCA no válida"},
      {"Abrir_instalador", json::object{{"ruta", ruta}}, "Comando desconocido: Abrir_instalador"},
      {"abrir_instalador ", json::object{{"ruta", ruta}}, "Comando desconocido: abrir_instalador "},
      {"", json::object{}, "Comando desconocido: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + json::serialize(c.arguments));
    const CommandAnswer answer = dispatch(c.name, c.arguments, context_);
    ASSERT_TRUE(answer.is_rejection());
    EXPECT_EQ(answer.rejection(), c.rejection);
  }
  // Some cases carry a valid installer path or copy name, so a command that ran by mistake would
  // leave a trace here.
  EXPECT_FALSE(fs::exists(data_));
  EXPECT_TRUE(started_.empty());
}

// The real context writes under the user's data folder, which tests point at a temporary one.
TEST_F(DispatcherTest, TheDefaultContextUsesTheUsersDataFolder) {
  // The value is copied because setenv may invalidate the pointer, and an unset variable is kept
  // apart from an empty one so it can be restored as unset.
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
  const CommandAnswer answer = dispatch(
      "guardar_copia_diaria", {{"nombre", "Quelvo-2024-05-01.quelvo"}, {"contenido", "x"}}, {});
  // Restored before the assertions, since a failing ASSERT leaves the test at once and later tests
  // would see the changed variable.
  saved ? ::setenv("XDG_DATA_HOME", saved->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  // The default context adds the application's own folder below the user's; the fixture's context
  // does not.
  const fs::path copy = data_ / "ar.quelvo.escritorio" / "copias" / "Quelvo-2024-05-01.quelvo";
  EXPECT_EQ(answer.answer(), json::value(copy.string()));
  EXPECT_EQ(store::read_file(copy), "x");
}

// The version is spelled out, so raising it means changing this test too.
TEST(ApplicationVersion, Is1_2_32) { EXPECT_EQ(application_version(), "1.2.32"); }

}  // namespace
}  // namespace quelvo::host
