// Where a collection came from: the Tcl values it was converted from. When
// the framework shows collections by their origin, a collection's string
// form is its context's.
#pragma once

#include <string>

class HTCICollectionContext {
public:
  virtual ~HTCICollectionContext() = default;
  virtual std::string string_rep() const = 0;
};
