// The arguments `quelvo` accepts and what they ask for. The words and exit status of a refusal are
// checked against the real program in tests/e2e/serve_mode.test.mjs.
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace quelvo::host {
namespace {

TEST(CommandLine, AcceptedForms) {
  struct Case {
    std::vector<std::string> arguments;
    bool serve_only;
    int port;
  };
  const Case cases[] = {
      {{}, false, 0},
      {{"--servir"}, true, 0},
      {{"--servir", "--puerto", "8123"}, true, 8123},
      {{"--puerto", "1", "--servir"}, true, 1},
      {{"--puerto", "65535"}, false, 65535},
  };
  for (const auto& [arguments, serve_only, port] : cases) {
    const auto command = parse_command_line(arguments);
    EXPECT_EQ(command.serve_only, serve_only) << testing::PrintToString(arguments);
    EXPECT_EQ(command.port, port) << testing::PrintToString(arguments);
  }
}

TEST(CommandLine, RefusesWhatMakesNoSense) {
  const std::vector<std::vector<std::string>> cases = {
      {"--puerto"}, {"--puerto", "-1"}, {"--puerto", " 80"}, {"--puerto", "1", "--puerto", "2"},
      {"servir"},   {"--servir=1"},
  };
  for (const auto& arguments : cases) {
    EXPECT_THROW(parse_command_line(arguments), UsageError) << testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace quelvo::host
