/*
 * Creates each ssdm type at most once and pairs it with its LLVM type. The getters check their
 * arguments and pass them to make, which returns the stored object if the same description was
 * seen before. Types from one table can therefore be compared by pointer, and component types
 * should come from that same table. The table owns the types, so the pointers it hands out are
 * valid only as long as it lives.
 */
#include "synth/TypeTable.h"

#include "ssdm/Type.h"

#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Type.h>

namespace synth {

TypeTable::TypeTable(llvm::LLVMContext &context) : mContext(context) {}
TypeTable::~TypeTable() = default;

ssdm::Type *TypeTable::make(int id, unsigned width, ssdm::Type *element, unsigned size,
                            std::vector<ssdm::Type *> fields) {
  // The key takes its own copy of fields, so the vector can be moved into the new type below.
  // Component types are compared by address, which works because they are unique themselves.
  auto key = std::make_tuple(id, width, element, size, fields);
  auto found = mIndex.find(key);
  if (found != mIndex.end())
    return found->second;

  std::unique_ptr<ssdm::Type> t(new ssdm::Type());
  t->mID = id;
  t->mBitWidth = width;
  t->mElement = element;
  t->mArraySize = size;
  t->mFields = std::move(fields);
  switch (id) {
  case ssdm::Type::VoidTyID:
    t->mLLVMType = llvm::Type::getVoidTy(mContext);
    break;
  case ssdm::Type::FloatTyID:
    t->mLLVMType = llvm::Type::getFloatTy(mContext);
    break;
  case ssdm::Type::DoubleTyID:
    t->mLLVMType = llvm::Type::getDoubleTy(mContext);
    break;
  case ssdm::Type::IntegerTyID:
    t->mLLVMType = llvm::IntegerType::get(mContext, width);
    break;
  case ssdm::Type::PointerTyID:
    // element is not null here: getPointer rejects that before it calls make, as getArray does for
    // arrays.
    t->mLLVMType = llvm::PointerType::getUnqual(element->getLLVMType());
    break;
  case ssdm::Type::ArrayTyID:
    t->mLLVMType = llvm::ArrayType::get(element->getLLVMType(), size);
    break;
  case ssdm::Type::StructTyID: {
    std::vector<llvm::Type *> members;
    for (ssdm::Type *f : t->mFields)
      members.push_back(f->getLLVMType());
    t->mLLVMType = llvm::StructType::get(mContext, members);
    break;
  }
  }
  // Taken before t is moved from; the object itself stays put when mTypes grows.
  ssdm::Type *raw = t.get();
  mTypes.push_back(std::move(t));
  mIndex.emplace(std::move(key), raw);
  return raw;
}

ssdm::Type *TypeTable::getVoid() { return make(ssdm::Type::VoidTyID, 0, nullptr, 0, {}); }
ssdm::Type *TypeTable::getFloat() { return make(ssdm::Type::FloatTyID, 32, nullptr, 0, {}); }
ssdm::Type *TypeTable::getDouble() { return make(ssdm::Type::DoubleTyID, 64, nullptr, 0, {}); }

ssdm::Type *TypeTable::getInt(unsigned width) {
  if (width == 0 || width > llvm::IntegerType::MAX_INT_BITS)
    throw std::invalid_argument("integer width " + std::to_string(width) + " is out of range");
  return make(ssdm::Type::IntegerTyID, width, nullptr, 0, {});
}

ssdm::Type *TypeTable::getPointer(ssdm::Type *pointee) {
  if (!pointee || pointee->isVoidTy())
    throw std::invalid_argument("a pointer needs a non-void pointee type");
  return make(ssdm::Type::PointerTyID, pointee->getBitWidth(), pointee, 0, {});
}

ssdm::Type *TypeTable::getArray(ssdm::Type *element, unsigned size) {
  if (!element || element->isVoidTy() || size == 0)
    throw std::invalid_argument("an array needs a non-void element type and a size");
  // The width is that of one element, not the total: 8 elements of 32 bits give 32, and the count
  // is kept in mArraySize.
  return make(ssdm::Type::ArrayTyID, element->getBitWidth(), element, size, {});
}

ssdm::Type *TypeTable::getStruct(const std::vector<ssdm::Type *> &fields) {
  if (fields.empty())
    throw std::invalid_argument("a structure needs at least one field");
  // Adds up the field widths without padding: 8 and 32 bits give 40.
  unsigned width = 0;
  for (ssdm::Type *f : fields) {
    if (!f || f->isVoidTy())
      throw std::invalid_argument("a structure field cannot be void");
    width += f->getBitWidth();
  }
  return make(ssdm::Type::StructTyID, width, nullptr, 0, fields);
}

} // namespace synth
