/*
 * Drives Application through its public calls on a database path in a temporary folder: render
 * before boot(), then boot(), then render again. Booting must create the missing "config" folder
 * and raise the change count. With contents that are not a database it must give a fixed failure
 * text and leave the bytes alone.
 */
#include "shell/application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace quelvo::shell {
namespace {

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(ApplicationTest, ShowsTheLoadingScreenUntilBootedThenTheFirstScreen) {
  test::TempFolder folder;
  Application app(folder.path() / "config" / "quelvo.db");
  std::string loading = app.render("/");
  EXPECT_NE(loading.find("Quelvo"), std::string::npos);
  EXPECT_NE(loading.find("Cargando…"), std::string::npos);

  std::uint64_t before = app.change_count();
  app.boot();
  // With a zero timeout there is no time to wait, so boot() must have raised the count before it
  // returned.
  EXPECT_GT(app.wait_for_change(before, std::chrono::milliseconds(0)), before);
  std::string first = app.render("/");
  EXPECT_NE(first.find("Primera vez"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "config" / "quelvo.db"));
}

// Whatever cannot be read is left exactly as it was, and the page says only that it failed.
TEST(ApplicationTest, AnUnreadableDatabaseShowsOnlyTheFailureText) {
  struct Case {
    const char* what;
    std::string contents;
  };
  for (const Case& c : {Case{"not a database", std::string(8192, 'x')},
                        Case{"text of a program", "#!/bin/sh\necho hola\n"}}) {
    test::TempFolder folder;
    auto file = folder.path() / "quelvo.db";
    std::ofstream(file, std::ios::binary) << c.contents;
    Application app(file);
    app.boot();
    // Compared whole, not searched, so an added library message or path would fail here.
    EXPECT_EQ(app.render("/"), "No se pudo abrir los datos de Quelvo.") << c.what;
    EXPECT_EQ(bytes_of(file), c.contents) << c.what;
  }
}

}  // namespace
}  // namespace quelvo::shell
