// string_prop_setter: one write per file set, records by file name, and
// replays grouped by text in ascending byte order, then by file set.
#include "property/HTCPiPropertyInit.h"
#include "property/filemgmt/string_prop_setter.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDATypeMgr.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "native_conversions.h"
#include "HTCModelBridges.h"
#include "tcl_collection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes libraries and notes each call as "set:file,file=text".
class RecordingSetter : public string_prop_setter {
public:
  // Passes straight on to the base's setValues; the interpreter and the property name play no
  // part, which is why the tests can give a null interpreter.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    return setValues(objects, value);
  }
  std::string currentValue(HDDASrcFile *file) const override { return file->getLibrary(false); }
  std::string defaultValue(HDDASrcFile *) const override { return "dflt"; }
  std::string validateValue(const HATAttr &value) const override { return value.getStringVal(); }
  // Notes the call and then really writes the library, so that currentValue sees the new text and
  // the tests can check the files as well as the calls. The names are joined in the order
  // received, which lets a test see how the files were grouped and sorted.
  void applyToFileSet(HADAFileSet *set, const HSTVector<HDDASrcFile *> &files, const std::string &text) const override {
    std::string call = set->getName() + ":";
    for (std::size_t i = 0; i < files.size(); ++i)
      call += (i ? "," : "") + fs::path(files[i]->getName()).filename().string();
    calls.push_back(call + "=" + text);
    set->setLibrary(files, text);
  }

  // Mutable because applyToFileSet is const in the interface it overrides.
  mutable std::vector<std::string> calls;
};

class StringPropSetter : public ::testing::Test {
protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "kelq_props_XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer, and
    // templ holds the final folder name only after this call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    mDir = templ;
    HPIProject *project = HPIProjectMgr::getGlobalMgr()->createProject("sol", mDir.string(), true);
    mHost = project->getFileMgr()->createFileSet("host");
    mOther = project->getFileMgr()->createFileSet("other");
    const HDDASrcFileType *c = HDDATypeMgr::getGlobal()->getSFTForId(37);
    // Three different libraries, so an undo cannot merge files into one write; "w" on the file of
    // the second set makes byte order (w, x, y) differ from the order in which the sets were
    // created.
    a = mHost->addSrcFile("a.c", c, "x", true);
    b = mHost->addSrcFile("b.c", c, "y", true);
    o = mOther->addSrcFile("o.c", c, "w", true);
  }
  // Closes the project before its folder is deleted; the error code keeps a failed removal from
  // throwing.
  void TearDown() override {
    HPIProjectMgr::getGlobalMgr()->closeProject();
    std::error_code ec;
    fs::remove_all(mDir, ec);
  }

  // Keeps the order of the list, which the expected call strings depend on.
  static HCPProperty::ObjectCollection objects(std::initializer_list<HDDASrcFile *> files) {
    HCPProperty::ObjectCollection collection = HCPProperty::ObjectCollection::create();
    for (HDDASrcFile *file : files)
      collection.container().push_back(brx::tcltasks::tclany(file));
    return collection;
  }
  static HATAttr text(const std::string &value) {
    HATAttr attr;
    attr.setStringVal(value);
    return attr;
  }

  fs::path mDir;
  HADAFileSet *mHost = nullptr;
  HADAFileSet *mOther = nullptr;
  HDDASrcFile *a = nullptr;
  HDDASrcFile *b = nullptr;
  HDDASrcFile *o = nullptr;
};

// The file of the other set stands between a and b, yet host gets a single write. Undo has the
// texts w, x and y to restore, so it makes three writes with "other" first; redo has only "z", so
// the files gather again into one write per set.
TEST_F(StringPropSetter, OneWritePerSetAndUndoByText) {
  RecordingSetter setter;
  setter.set(nullptr, objects({a, o, b}), "library", text("z"));
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"host:a.c,b.c=z", "other:o.c=z"}));
  setter.calls.clear();
  setter.undo();
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"other:o.c=w", "host:a.c=x", "host:b.c=y"}));
  EXPECT_EQ(a->getLibrary(false) + b->getLibrary(false) + o->getLibrary(false), "xyw");
  setter.calls.clear();
  setter.redo();
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"host:a.c,b.c=z", "other:o.c=z"}));
}

TEST_F(StringPropSetter, RemovedFileIsLeftOutOfTheReplay) {
  RecordingSetter setter;
  setter.set(nullptr, objects({a, b}), "library", text("z"));
  // Taken out between the write and the undo: the record for a.c then matches no file in the set,
  // and only b.c is written back.
  mHost->removeSrcFiles({a});
  setter.calls.clear();
  setter.undo();
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"host:b.c=y"}));
}

TEST_F(StringPropSetter, ResetWritesDefaultsAndUndoesThem) {
  RecordingSetter setter;
  // The files go in as b, a and are written in that order, while the undo sorts by text, x before
  // y, and so starts with a.c. The text passed in must not show up in any call; defaultValue
  // supplies "dflt".
  setter.reset(objects({b, a}), "library", text("ignored"));
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"host:b.c,a.c=dflt"}));
  setter.calls.clear();
  setter.undo();
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"host:a.c=x", "host:b.c=y"}));
}

TEST_F(StringPropSetter, WithoutOpenSolutionNothingChanges) {
  RecordingSetter setter;
  // Held, the closed solution's files can still be read afterwards.
  const std::shared_ptr<const void> hold = HPIProjectMgr::getGlobalMgr()->holdOpen();
  HPIProjectMgr::getGlobalMgr()->closeProject();
  // The throw has to come before the first applyToFileSet, as the empty call list and the
  // unchanged "x" below show.
  EXPECT_ANY_THROW(setter.set(nullptr, objects({a}), "library", text("z")));
  EXPECT_TRUE(setter.calls.empty());
  EXPECT_EQ(a->getLibrary(false), "x");
}

// An RTL file's validation decides the visibility of the property for all
// source files: hidden while its file set is compiled as one unit.
TEST_F(StringPropSetter, RtlFileSetsTheSharedVisibility) {
  // Registers the properties, so it comes before the spec is looked up.
  HTCPiPropertyInit::init(nullptr);
  HCPProperty::Spec library = HCPProperty::getObjectInfo(typeid(HDDASrcFile *)).getSpec("library", false);
  ASSERT_TRUE(library);
  HDDASrcFile *rtl = mOther->addSrcFile("top.v", HDDATypeMgr::getGlobal()->getDefaultSFT("top.v"), "", true);
  mOther->setCompileUnitMode(true);
  EXPECT_FALSE(library.isValid(brx::tcltasks::tclany(rtl))) << "a data file has no library";
  EXPECT_FALSE(library.getAttrSpec().isVisible());
  // Has to follow the check of the RTL file: the visibility is already false by then, so a C file
  // that reset it would be noticed.
  EXPECT_TRUE(library.isValid(brx::tcltasks::tclany(a)));
  EXPECT_FALSE(library.getAttrSpec().isVisible()) << "a C file leaves the visibility alone";
  mOther->setCompileUnitMode(false);
  // Called for its effect on the visibility, so the result is dropped; the check after it relies
  // on this validation having run with the mode off.
  library.isValid(brx::tcltasks::tclany(rtl));
  EXPECT_TRUE(library.getAttrSpec().isVisible());
  EXPECT_TRUE(library.isValid(brx::tcltasks::tclany())) << "an empty value is valid";
}

} // namespace
