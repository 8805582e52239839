#pragma once
// How an exchange with the server fails, read once from the answer: the network, a time-out or an
// abort, an answer that is not what was asked for, or the server's own error object.
#include <stdexcept>
#include <string>

namespace quelvo::sync {

enum class FailureKind { network, abort, server, bad_answer };

struct ServerError {
  long status = 0;
  std::string code;
  std::string message;
  std::string details;
  std::string hint;
};

class SyncFailure : public std::runtime_error {
 public:
  SyncFailure(FailureKind kind, ServerError error)
      : std::runtime_error(error.message), kind_(kind), error_(std::move(error)) {}
  FailureKind kind() const { return kind_; }
  const ServerError& error() const { return error_; }

 private:
  FailureKind kind_;
  ServerError error_;
};

// The server refused these rows (their data), rather than the exchange failing.
bool is_data_rejection(const ServerError& error);
// The error names a column or function the server does not have.
bool is_missing_feature(const ServerError& error);

// The text a person is shown for a failed run.
std::string sync_error_text(FailureKind kind, std::string_view message);
std::string sync_error_text(const std::exception& failure);

}  // namespace quelvo::sync
