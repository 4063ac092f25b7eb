// SystemC type texts of host types, trailing blanks included.
#include "fsmd/CasNames.h"

#include "ssdm/Type.h"
#include "synth/TypeTable.h"

#include <llvm/IR/LLVMContext.h>

#include <gtest/gtest.h>

namespace {

class TypeTextTest : public ::testing::Test {
protected:
  llvm::LLVMContext context;
  synth::TypeTable types{context};
};

TEST_F(TypeTextTest, TextByTypeId) {
  struct {
    ssdm::Type *type;
    const char *expected;
  } cases[] = {
      {types.getInt(1), "sc_uint<1>  "},
      {types.getInt(32), "sc_uint<32>  "},
      {types.getInt(64), "sc_uint<64>  "},
      {types.getInt(65), "sc_biguint<65>  "},
      {types.getStruct({types.getInt(16), types.getInt(16)}), "sc_lv<32> "},
      {types.getFloat(), "float  "},
      {types.getDouble(), "double  "},
      // A wrapping type stands for what it wraps.
      {types.getPointer(types.getInt(8)), "sc_uint<8>  "},
      {types.getArray(types.getInt(100), 4), "sc_biguint<100>  "},
      {types.getPointer(types.getFloat()), "float  "},
      // Every other id reads as double.
      {types.getVoid(), "double  "},
  };
  for (const auto &c : cases)
    EXPECT_EQ(fsmd::GenerateTypeString(c.type), c.expected) << "type id " << c.type->getTypeID();
}

} // namespace
