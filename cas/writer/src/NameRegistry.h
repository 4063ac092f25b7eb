// The identifiers one model declares, each given out once. A name is
// claimed in the order of precedence: the fixed interface names first, then
// the ports, the names made for the callees, the design's values and the
// channels; a later claim that meets a name already taken gets another,
// always the same for the same design.
#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>
#include <llvm/ADT/StringSet.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace fsmd {

class NameRegistry {
public:
  // The names a name brings along (a phi's copy, a pointer's halves).
  using Derived = llvm::function_ref<std::vector<std::string>(const std::string &)>;

  bool isFree(const std::string &name) const { return !mTaken.count(name); }
  void take(const std::string &name) { mTaken.insert(name); }

  // A design's port or value: its name where formatValueName keeps it and
  // the name and every name + suffix are free; else its mapped name, which
  // no kept name and no name the writer makes can equal.
  // A kept name that no later claim asks for may be left out (enterKept
  // false); its derived names are entered all the same.
  std::string claimDesignName(const std::string &name, std::initializer_list<const char *> suffixes,
                              bool enterKept = true);
  // A name the writer makes: candidate where it is no reserved name and it
  // and its derived names are free; else fallbackPrefix and the candidate's
  // escaped bytes, followed by "_x" and a number where that is taken too.
  std::string claimInternal(const std::string &candidate, const std::string &fallbackPrefix, Derived derived);
  std::string claimInternal(const std::string &candidate, const std::string &fallbackPrefix);

private:
  bool allFree(const std::string &name, Derived derived) const;
  void takeAll(const std::string &name, Derived derived);

  llvm::StringSet<> mTaken;
};

} // namespace fsmd
