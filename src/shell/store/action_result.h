#pragma once
// What every action answers: ok, or not ok with one Spanish message ready to show. Foreseeable
// failures are values, never exceptions that reach a screen.
#include <boost/json/object.hpp>
#include <string>

namespace quelvo::shell {

struct ActionResult {
  bool ok = true;
  std::string error;
  boost::json::object extra;  // what some actions give back (ids, numbers)

  static ActionResult success(boost::json::object extra = {}) { return {true, {}, std::move(extra)}; }
  static ActionResult failure(std::string message) { return {false, std::move(message), {}}; }
};

}  // namespace quelvo::shell
