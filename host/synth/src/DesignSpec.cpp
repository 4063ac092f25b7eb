/*
 * Builds the small tagged values that describe a design's operands: a number, held as decimal text
 * or as a double, and a reference to a name, a constant or an array element.
 */
#include "synth/DesignSpec.h"

namespace synth {

Number Number::of(std::int64_t v) {
  Number n;
  n.integer = std::to_string(v);
  return n;
}

Number Number::ofReal(double v) {
  Number n;
  n.isReal = true;
  n.real = v;
  return n;
}

// Decimal text has no 64-bit limit, and it is stored here without being checked.
Number Number::ofText(std::string decimal) {
  Number n;
  n.integer = std::move(decimal);
  return n;
}

ValueRef ValueRef::named(std::string name) {
  ValueRef r;
  r.name = std::move(name);
  return r;
}

ValueRef ValueRef::integer(std::int64_t v, ssdm::Type *type) {
  ValueRef r;
  r.kind = Int;
  r.number = Number::of(v);
  r.type = type;
  return r;
}

ValueRef ValueRef::real(double v, ssdm::Type *type) {
  ValueRef r;
  r.kind = Real;
  r.number = Number::ofReal(v);
  r.type = type;
  return r;
}

ValueRef ValueRef::element(std::string array, unsigned index) {
  ValueRef r;
  r.kind = ArrayElem;
  r.name = std::move(array);
  r.index = index;
  return r;
}

} // namespace synth
