// The tool's message-carrying exceptions. HEXAll is the root every error of
// the tool and its extensions derives from; HEXError is what gets thrown.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

class ComMsgMgrInstance;

class HEXAll : public std::runtime_error {
public:
  explicit HEXAll(const std::string &text) : std::runtime_error(text) {}
  // Carries the catalogue text of a message built for throwing.
  explicit HEXAll(const ComMsgMgrInstance &msg);
  virtual void print(std::ostream &os) const { os << what(); }
};

class HEXError : public HEXAll {
public:
  explicit HEXError(const std::string &text) : HEXAll(text) {}
  explicit HEXError(const HEXAll &from) : HEXAll(from) {}
  explicit HEXError(const ComMsgMgrInstance &msg) : HEXAll(msg) {}
};
