/*
 * Saves copies through save_daily_copy and reads back what reached the disk. The command asks a
 * callback for the data folder, so a test can point it at a folder that does not exist yet or make
 * the callback throw. Names of the wrong form and content over the limit get fixed texts, while
 * folder and file system errors pass on their own. The name and size refusals are also checked to
 * leave no file behind.
 */
#include "host/commands/daily_copy.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <stdexcept>
#include <string>
#include <system_error>

#include "store/files.h"
#include "support/temp_folder.h"

namespace quelvo::host {
namespace {

namespace fs = std::filesystem;

// The prefix tells the two outcomes apart in a failure message, and only the one that is_rejection
// reports is read.
std::string describe(const CommandAnswer& answer) {
  return answer.is_rejection() ? "rechazo: " + answer.rejection()
                               : "respuesta: " + boost::json::serialize(answer.answer());
}

class DailyCopyTest : public ::testing::Test {
 protected:
  CommandAnswer save(std::string_view name, std::string_view content) {
    return save_daily_copy(name, content, [this] { return data_; });
  }
  fs::path copies() const { return data_ / "copias"; }
  // A copy that cannot be read gives a marker text, so a missing file fails the comparison instead
  // of reading an empty optional.
  std::string copy(std::string_view name) const {
    return store::read_file(copies() / name).value_or("<sin archivo>");
  }

  test::TempFolder temp_;
  // Missing parents on purpose: the first copy creates them.
  fs::path data_ = temp_.path() / "datos" / "ar.quelvo.escritorio";
};

TEST_F(DailyCopyTest, WritesTheExactBytesUnderCopiasAndAnswersThePath) {
  // The length is explicit because a plain C string would end at the inner NUL. The í takes two
  // bytes, so the literal has 12 and the thirteenth is its closing NUL.
  const std::string content("día 1\r\n\0fin", 13);
  const CommandAnswer answer = save("Quelvo-2024-05-01.quelvo", content);
  ASSERT_FALSE(answer.is_rejection()) << describe(answer);
  EXPECT_EQ(answer.answer(), boost::json::value((copies() / "Quelvo-2024-05-01.quelvo").string()));
  EXPECT_EQ(copy("Quelvo-2024-05-01.quelvo"), content);
}

TEST_F(DailyCopyTest, ALaterCopyOfTheDayReplacesItAndEarlierDaysStay) {
  // The second text for May 2 is shorter than the first, so any tail left from the longer copy
  // would show.
  for (auto [name, content] : {std::pair{"Quelvo-2024-05-01.quelvo", "copia del primero"},
                               std::pair{"Quelvo-2024-05-02.quelvo", "una copia bastante larga"},
                               std::pair{"Quelvo-2024-05-02.quelvo", "corta"}})
    ASSERT_FALSE(save(name, content).is_rejection());
  EXPECT_EQ(copy("Quelvo-2024-05-01.quelvo"), "copia del primero");
  EXPECT_EQ(copy("Quelvo-2024-05-02.quelvo"), "corta");
}

TEST_F(DailyCopyTest, RefusesEveryOtherNameAndWritesNothing) {
  const std::string_view names[] = {
      "",
      "Quelvo-",
      ".quelvo",
      "Quelvo.quelvo",
      "quelvo-2024-05-01.quelvo",
      "QUELVO-2024-05-01.quelvo",
      " Quelvo-2024-05-01.quelvo",
      "Quelvo-2024-05-01.QUELVO",
      "Quelvo-2024-05-01.txt",
      "Quelvo-2024-05-01.quelvo.txt",
      "Quelvo-..quelvo",
      "Quelvo-../../x.quelvo",
      "Quelvo-2024/05-01.quelvo",
      "Quelvo-2024\\05-01.quelvo",
  };
  for (std::string_view name : names) {
    const CommandAnswer answer = save(name, "contenido");
    ASSERT_TRUE(answer.is_rejection()) << name;
    EXPECT_EQ(answer.rejection(), "Nombre de copia no válido") << name;
  }
  // The first accepted copy creates this folder, so its absence shows that the refusals came
  // before anything touched the disk.
  EXPECT_FALSE(fs::exists(data_));
}

TEST_F(DailyCopyTest, ThePrefixFollowedByTheSuffixIsTheShortestName) {
  // Prefix and suffix are 7 bytes each, 14 together with nothing between them; the middle need not
  // be a date.
  EXPECT_FALSE(save("Quelvo-.quelvo", "x").is_rejection());
  EXPECT_EQ(copy("Quelvo-.quelvo"), "x");
}

// The limit is counted in UTF-8 bytes; shown here on a limit of 1 200 bytes, since the program's
// own is the largest backup it opens again.
TEST_F(DailyCopyTest, TheSizeLimitCountsUtf8Bytes) {
  struct Case {
    const char* what;
    std::string content;
    bool accepted;
  };
  std::string two_byte_characters;
  // 601 characters of two bytes make 1202 bytes: over the limit of 1200, though a count of
  // characters would let them pass.
  for (int i = 0; i < 601; ++i) two_byte_characters += "é";
  const Case cases[] = {
      {"1.200 bytes", std::string(1200, 'a'), true},
      {"1.201 bytes", std::string(1201, 'a'), false},
      {"601 caracteres de 2 bytes", two_byte_characters, false},
  };
  for (const Case& c : cases) {
    const std::string name = "Quelvo-" + std::string(c.what) + ".quelvo";
    const CommandAnswer answer = save_daily_copy(
        name, c.content, [this] { return data_; }, 1200);
    if (c.accepted) {
      ASSERT_FALSE(answer.is_rejection()) << c.what << ": " << describe(answer);
      EXPECT_EQ(fs::file_size(copies() / name), c.content.size()) << c.what;
    } else {
      ASSERT_TRUE(answer.is_rejection()) << c.what;
      EXPECT_EQ(answer.rejection(), "La copia es demasiado grande") << c.what;
      EXPECT_FALSE(fs::exists(copies() / name)) << c.what;
    }
  }
}

// A few months of deliveries make a copy of more than 12 MB; it is written like any other.
TEST_F(DailyCopyTest, ACopyOfMonthsOfDataIsWritten) {
  // save passes no limit, so this size is judged by the command's default one.
  const std::string months(12'000'001, 'a');
  ASSERT_FALSE(save("Quelvo-2024-05-01.quelvo", months).is_rejection());
  EXPECT_EQ(fs::file_size(copies() / "Quelvo-2024-05-01.quelvo"), months.size());
}

TEST_F(DailyCopyTest, AnUnknownDataFolderIsRefusedWithTheHostsText) {
  // The exception must not leave the command: its text becomes the rejection.
  const CommandAnswer answer = save_daily_copy("Quelvo-2024-05-01.quelvo", "x", []() -> fs::path {
    throw std::runtime_error("No se pudo determinar la carpeta del usuario (falta HOME)");
  });
  ASSERT_TRUE(answer.is_rejection());
  EXPECT_EQ(answer.rejection(), "No se pudo determinar la carpeta del usuario (falta HOME)");
}

TEST_F(DailyCopyTest, FileSystemFailuresAnswerTheSystemsText) {
  // copias taken by a file: the folder cannot be created.
  fs::create_directories(data_);
  // write_file returns an error that is false on success, hence the negated assertion.
  ASSERT_FALSE(store::write_file(copies(), "no soy una carpeta"));
  CommandAnswer answer = save("Quelvo-2024-05-01.quelvo", "x");
  ASSERT_TRUE(answer.is_rejection());
  // Expected texts are taken from the system's own error codes, so the test does not depend on
  // their wording.
  EXPECT_EQ(answer.rejection(), std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(store::read_file(copies()), "no soy una carpeta");

  // The copy's name taken by a folder: the file cannot be written.
  fs::remove(copies());
  fs::create_directories(copies() / "Quelvo-2024-05-01.quelvo");
  answer = save("Quelvo-2024-05-01.quelvo", "x");
  ASSERT_TRUE(answer.is_rejection());
  EXPECT_EQ(answer.rejection(), std::make_error_code(std::errc::is_a_directory).message());

  // A NUL byte would make the system write a file of another name.
  answer = save(std::string_view("Quelvo-\0.quelvo", 15), "x");
  // The view is 7 + 1 + 7 = 15 bytes. It keeps a valid prefix and suffix, so it passes the name
  // check and the refusal carries the system's text instead.
  ASSERT_TRUE(answer.is_rejection());
  EXPECT_EQ(answer.rejection(), std::make_error_code(std::errc::invalid_argument).message());
  // This is the name that would remain if the path were cut at the NUL.
  EXPECT_FALSE(fs::exists(copies() / "Quelvo-"));
}

}  // namespace
}  // namespace quelvo::host
