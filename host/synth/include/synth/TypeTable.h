#pragma once

#include <map>
#include <stdexcept>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

namespace llvm {
class LLVMContext;
}

namespace ssdm {
class Type;
}

namespace synth {

// The interned types of one design, each paired with its LLVM type.
class TypeTable {
public:
  explicit TypeTable(llvm::LLVMContext &context);
  ~TypeTable();
  TypeTable(const TypeTable &) = delete;
  TypeTable &operator=(const TypeTable &) = delete;

  ssdm::Type *getVoid();
  ssdm::Type *getFloat();
  ssdm::Type *getDouble();
  // width from 1 to 16777215 (the LLVM limit).
  ssdm::Type *getInt(unsigned width);
  ssdm::Type *getPointer(ssdm::Type *pointee);
  ssdm::Type *getArray(ssdm::Type *element, unsigned size);
  ssdm::Type *getStruct(const std::vector<ssdm::Type *> &fields);

private:
  ssdm::Type *make(int id, unsigned width, ssdm::Type *element, unsigned size, std::vector<ssdm::Type *> fields);

  llvm::LLVMContext &mContext;
  std::vector<std::unique_ptr<ssdm::Type>> mTypes;
  // Key: id, width, element, size, fields.
  std::map<std::tuple<int, unsigned, ssdm::Type *, unsigned, std::vector<ssdm::Type *>>, ssdm::Type *> mIndex;
};

} // namespace synth
