// The property framework's tables, specs, values and setter base.
#include "HATAttrUtils.h"
#include "HCPProperty.h"
#include "HTCErrors.h"
#include "tcl_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

// Both serve only as distinct types. Other must stay unregistered, because
// UnregisteredTypeHasNoTable relies on it.
struct Thing {};
struct Other {};

// The smallest description a table needs: its type. These tests convert no objects, so getNative
// can return null.
class ThingPoi : public HCPProperty::detail::poi {
public:
  void *getNative(const brx::tcltasks::tclany *) const override { return nullptr; }
  const std::type_info &getType() const override { return typeid(Thing *); }
};

// The registry is shared by the whole program, so the table is registered only if an earlier test
// has not done so. Specs added to it stay visible to later tests, which is why most tests build an
// ObjectInfo of their own.
HCPProperty::ObjectInfo thingTable() {
  if (!HCPProperty::getObjectInfo(typeid(Thing *)))
    HCPProperty::detail::registerObjectInfo(HCPProperty::ObjectInfo(new ThingPoi()));
  return HCPProperty::getObjectInfo(typeid(Thing *));
}

TEST(PropertyTables, UnregisteredTypeHasNoTable) { EXPECT_FALSE(HCPProperty::getObjectInfo(typeid(Other *))); }

TEST(PropertyTables, SecondRegistrationKeepsTheFirstTable) {
  HCPProperty::ObjectInfo first = thingTable();
  // Serves as a marker: if the second registration replaced the table, this spec would be gone.
  first.createSpec("kept");
  HCPProperty::detail::registerObjectInfo(HCPProperty::ObjectInfo(new ThingPoi()));
  HCPProperty::ObjectInfo again = HCPProperty::getObjectInfo(typeid(Thing *));
  EXPECT_TRUE(again.getSpec("kept", false));
  EXPECT_EQ(&again.getType(), &typeid(Thing *));
}

TEST(PropertyTables, SpecsKeepDefinitionOrderAndRefuseDuplicates) {
  HCPProperty::ObjectInfo info(new ThingPoi());
  for (const char *name : {"zeta", "alpha", "mid"})
    info.createSpec(name);
  // The refused name must leave no trace, which the order below confirms by listing alpha once.
  EXPECT_THROW(info.createSpec("alpha"), HTCErrors::error);
  std::string order;
  for (const HCPProperty::Spec &spec : info.getSpecs())
    order += spec.getName() + " ";
  // The specs come in definition order even though the sort flag is on at this point, so the flag
  // does not reorder getSpecs.
  EXPECT_EQ(order, "zeta alpha mid ");
  EXPECT_TRUE(info.getSortProperties());
  info.setSortProperties(false);
  EXPECT_FALSE(info.getSortProperties());
}

// The second argument decides how a missing name is reported: false gives an empty spec that tests
// as false, true throws.
TEST(PropertyTables, MissingSpecIsEmptyOrAnError) {
  HCPProperty::ObjectInfo info(new ThingPoi());
  EXPECT_FALSE(info.getSpec("none", false));
  EXPECT_THROW(info.getSpec("none", true), HTCErrors::error);
}

TEST(PropertyTables, AttributeDescriptionIsSharedAndDefaultsAreText) {
  HCPProperty::ObjectInfo info(new ThingPoi());
  HCPProperty::Spec spec = info.createSpec("flag");
  EXPECT_FALSE(spec.getAttrSpec().hasDefault());
  EXPECT_TRUE(spec.getAttrSpec().isVisible());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Bool);
  spec.getAttrSpec().setBoolDefault(true);
  spec.getAttrSpec().setVisible(false);
  // A second handle to the same spec. It sees the changes made through the first, so both share
  // one description; the Boolean default true reads back as the text 1.
  HCPProperty::Spec same = info.getSpec("flag", false);
  EXPECT_EQ(same.getAttrSpec().getAttrType(), HATAttrTypes::AT_Bool);
  EXPECT_EQ(same.getAttrSpec().getDefaultText(), "1");
  EXPECT_FALSE(same.getAttrSpec().isVisible());
}

TEST(PropertyTables, WithoutValidatorEveryObjectIsValid) {
  HCPProperty::ObjectInfo info(new ThingPoi());
  HCPProperty::Spec spec = info.createSpec("p");
  EXPECT_TRUE(spec.isValid(brx::tcltasks::tclany()));
  // The function receives the spec's own name, here p, and accepts only q, so the same empty
  // object that was valid before is now refused.
  spec.setIsValidFcn([](const brx::tcltasks::tclany &, const std::string &name) { return name == "q"; });
  EXPECT_FALSE(spec.isValid(brx::tcltasks::tclany()));
}

// One value is reused for three types, so each setAny must replace both the text and the typed
// value of the previous call.
TEST(PropertyValues, SetAnyKeepsTextAndNative) {
  HATAttrAny value;
  HATAttrUtils::setAny(value, true);
  EXPECT_EQ(HATAttrUtils::getStringValue(value, 0), "1");
  EXPECT_TRUE(boost::any_cast<bool>(value.getNative()));
  HATAttrUtils::setAny(value, -7);
  EXPECT_EQ(HATAttrUtils::getStringValue(value, 0), "-7");
  HATAttrUtils::setAny(value, "text");
  // The literal is kept as a std::string; any_cast would throw if a const char pointer had been
  // stored.
  EXPECT_EQ(boost::any_cast<std::string>(value.getNative()), "text");
}

TEST(PropertyValues, EnumResultWithoutInterpreterFillsOnlyTheValue) {
  HATAttrAny value(HATAttrTypes::AT_Enum);
  // With a null interpreter there is no place for a Tcl result, so the call must fill the value
  // without touching the interpreter.
  HCPProperty::Utils::saveEnumResult(nullptr, "C Header", value);
  EXPECT_EQ(value.getStringVal(), "C Header");
}

TEST(PropertyValues, CastErrorNamesBothTypes) {
  try {
    HCPProperty::Types::detail::castError(typeid(Thing *), typeid(Other *));
    FAIL() << "castError returned";
  } catch (const HTCErrors::type_error &e) {
    const std::string text = e.what();
    // The pointer is spelled as in source code, so the message must hold readable type names and
    // not the mangled ones that typeid gives on Linux.
    EXPECT_NE(text.find("Thing*"), std::string::npos) << text;
    EXPECT_NE(text.find("Other*"), std::string::npos) << text;
  }
}

// Records what the framework's own reset hands to set.
class RecordingSetter : public HCPProperty::Setter {
public:
  int set(Tcl_Interp *interp, const HCPProperty::ObjectCollection &objects, const std::string &name,
          const HATAttr &value) override {
    seenInterp = interp;
    seenCount = objects.size();
    seenName = name;
    seenValue = value.getStringVal();
    return 0;
  }
  void finish() override {}

  // Starts as a non-null dummy that is never dereferenced, so finding null afterwards proves that
  // set ran and was given null.
  Tcl_Interp *seenInterp = reinterpret_cast<Tcl_Interp *>(1);
  std::size_t seenCount = 0;
  std::string seenName;
  std::string seenValue;
};

TEST(PropertySetter, FrameworkResetSetsTheGivenValue) {
  RecordingSetter setter;
  HCPProperty::ObjectCollection objects = HCPProperty::ObjectCollection::create();
  // Two empty elements are enough, because the setter looks only at their number.
  objects.container().emplace_back();
  objects.container().emplace_back();
  HATAttr value(HATAttrTypes::AT_String);
  value.setStringVal("default");
  // The inherited reset takes no interpreter and forwards the objects, the name and the value to
  // set, whose 0 comes back as the result.
  EXPECT_EQ(setter.reset(objects, "p", value), 0);
  EXPECT_EQ(setter.seenInterp, nullptr);
  EXPECT_EQ(setter.seenCount, 2u);
  EXPECT_EQ(setter.seenName, "p");
  EXPECT_EQ(setter.seenValue, "default");
  // The remaining checks pin what the base class answers when a setter overrides none of these.
  EXPECT_EQ(setter.code(), 9999);
  EXPECT_EQ(setter.undo(), 0);
  EXPECT_EQ(setter.redo(), 0);
}

} // namespace
