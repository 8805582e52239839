/*
 * Checks the path download_destination picks for a suggested name, each time in a fresh folder
 * holding the names already taken.
 */
#include "host/download_destination.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quelvo::host {
namespace {

namespace fs = std::filesystem;

struct Case {
  std::string suggested;
  std::vector<std::string> already_there;
  std::string written_as;
};

TEST(DownloadDestinationTest, KeepsTheNameInTheFolderAndNeverWritesOverAnEarlierFile) {
  // The number starts at 2 and goes before the last extension, so "libro.iva.txt" becomes
  // "libro.iva (2).txt". Both kinds of slash separate folders and only the last part is kept; when
  // that is empty or "..", the name is "descarga", which is numbered like any other.
  const std::vector<Case> cases = {
      {"Factura A 0003-00000012.pdf", {}, "Factura A 0003-00000012.pdf"},
      {"Factura A 0003-00000012.pdf",
       {"Factura A 0003-00000012.pdf"},
       "Factura A 0003-00000012 (2).pdf"},
      {"Quelvo-2026-12-14.quelvo",
       {"Quelvo-2026-12-14.quelvo", "Quelvo-2026-12-14 (2).quelvo"},
       "Quelvo-2026-12-14 (3).quelvo"},
      {"LIBRO_IVA", {"LIBRO_IVA"}, "LIBRO_IVA (2)"},
      {"libro.iva.txt", {"libro.iva.txt"}, "libro.iva (2).txt"},
      {"../../.bashrc", {}, ".bashrc"},
      {"..\\..\\remito.pdf", {}, "remito.pdf"},
      {"/etc/passwd", {}, "passwd"},
      {"", {}, "descarga"},
      {"..", {}, "descarga"},
      {"carpeta/", {"descarga"}, "descarga (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    test::TempFolder temp;
    for (const std::string& name : c.already_there) std::ofstream(temp.path() / name) << "antes";
    const fs::path destination = download_destination(temp.path(), c.suggested);
    EXPECT_EQ(destination, temp.path() / c.written_as);
    for (const std::string& name : c.already_there) {
      std::ifstream earlier(temp.path() / name);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "antes");
    }
  }
}

TEST(DownloadDestinationTest, ABrokenLinkUnderTheNameCountsAsTaken) {
  test::TempFolder temp;
  // The target does not exist, so a check that follows links would call the name free, and writing
  // there would create the target.
  fs::create_symlink(temp.path() / "no-existe", temp.path() / "remito.pdf");
  EXPECT_EQ(download_destination(temp.path(), "remito.pdf"), temp.path() / "remito (2).pdf");
}

}  // namespace
}  // namespace quelvo::host
