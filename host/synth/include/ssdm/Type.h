#pragma once

#include <vector>

namespace llvm {
class Type;
}

namespace synth {
class TypeTable;
}

namespace ssdm {

// A type of the intermediate representation. Types are interned by the
// design that owns them: two equal types are the same object.
class Type {
public:
  enum TypeID {
    VoidTyID = 0,
    FloatTyID = 1,
    DoubleTyID = 2,
    IntegerTyID = 3,
    StructTyID = 4,
    PointerTyID = 5, // wraps the pointed-to type
    ArrayTyID = 6,   // wraps the element type
  };

  Type(const Type &) = delete;
  Type &operator=(const Type &) = delete;

  int getTypeID() const { return mID; }
  bool isVoidTy() const { return mID == VoidTyID; }
  bool isStructTy() const { return mID == StructTyID; }
  bool isPointerTy() const { return mID == PointerTyID; }

  // Bits of one value: the integer width, 32 for float, 64 for double,
  // the sum of the fields for a structure, the element's width for a
  // pointer or array, 0 for void.
  unsigned getBitWidth() const { return mBitWidth; }

  // Pointed-to or element type of a pointer or array type; null otherwise.
  Type *getElementType() const { return mElement; }
  // Element count of an array type; 0 otherwise.
  unsigned getArraySize() const { return mArraySize; }

  // Fields of a structure type.
  unsigned getNumElements() const { return static_cast<unsigned>(mFields.size()); }
  Type *getElementType(unsigned i) const { return mFields.at(i); }
  const std::vector<Type *> &getFields() const { return mFields; }

  // The same type in the LLVM context of the design.
  llvm::Type *getLLVMType() const { return mLLVMType; }

private:
  friend class synth::TypeTable;
  Type() = default;

  int mID = VoidTyID;
  unsigned mBitWidth = 0;
  Type *mElement = nullptr;
  unsigned mArraySize = 0;
  std::vector<Type *> mFields;
  llvm::Type *mLLVMType = nullptr;
};

} // namespace ssdm
