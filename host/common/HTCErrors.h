// Errors of the Tcl task framework. The task manager turns each into a Tcl
// error carrying its text.
#pragma once

#include "HEXError.h"

namespace HTCErrors {

class error : public HEXError {
public:
  explicit error(const std::string &text) : HEXError(text) {}
};

class command_failed : public error {
public:
  using error::error;
};

class invalid_option_value : public error {
public:
  using error::error;
  // The option's name (without the dash) and the text the user gave.
  invalid_option_value(const std::string &option, const std::string &value)
      : error("Invalid value '" + value + "' for option '-" + option + "'.") {}
};

class multiple_occurrences : public error {
public:
  using error::error;
  static multiple_occurrences forOption(const std::string &option) {
    return multiple_occurrences("Option '-" + option + "' is given more than once.");
  }
};

class type_error : public error {
public:
  using error::error;
};

class not_implemented : public error {
public:
  not_implemented() : error("not implemented") {}
  using error::error;
};

class index_out_of_range : public error {
public:
  using error::error;
};

} // namespace HTCErrors
