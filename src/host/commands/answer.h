#pragma once
// What a host command gives back to the interface: a JSON answer, or a Spanish text that the
// interface can show as it is.
#include <boost/json/value.hpp>
#include <string>
#include <utility>
#include <variant>

namespace quelvo::host {

class CommandAnswer {
 public:
  static CommandAnswer accepted(boost::json::value answer) {
    return CommandAnswer(std::move(answer));
  }
  static CommandAnswer rejected(std::string text) {
    return CommandAnswer(Rejection{std::move(text)});
  }

  bool is_rejection() const { return std::holds_alternative<Rejection>(content_); }
  // Only meaningful when the command was accepted.
  const boost::json::value& answer() const { return std::get<boost::json::value>(content_); }
  // Only meaningful when the command was refused.
  const std::string& rejection() const { return std::get<Rejection>(content_).text; }

 private:
  struct Rejection {
    std::string text;
  };
  explicit CommandAnswer(std::variant<boost::json::value, Rejection> content)
      : content_(std::move(content)) {}

  std::variant<boost::json::value, Rejection> content_;
};

}  // namespace quelvo::host
