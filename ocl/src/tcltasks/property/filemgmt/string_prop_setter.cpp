/*
 * Changes one string property over many source files and can replay the change. setValues and
 * reset both save the old and the new text of each file that has a file set before they write
 * anything, and files without a set are skipped. The derived class supplies the reading, checking
 * and writing; undo and redo feed the saved records to replay, which leaves the records in place.
 */
#include "string_prop_setter.h"

#include "../HCPPiPropertyFrame.h"

#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HPIProjUtils.h"

#include <map>
#include <memory>

using HCPPiPropertyFrame::castAll;

int string_prop_setter::setValues(const HCPProperty::ObjectCollection &objects, const HATAttr &value) {
  HPIProjUtils::getCurrentProjectOrError();
  // The value is validated before any record is added, so a throw here leaves both the records and
  // the files as they were.
  const std::string text = validateValue(value);
  const std::vector<HDDASrcFile *> files = castAll<HDDASrcFile *>(objects);
  mUndoRecords.reserve(mUndoRecords.size() + files.size());
  mRedoRecords.reserve(mRedoRecords.size() + files.size());
  std::map<HADAFileSet *, HSTVector<HDDASrcFile *>> groups;
  for (HDDASrcFile *file : files) {
    HADAFileSet *set = file->getFileSet();
    if (!set)
      continue;
    // The old text is read before the first write, so a file listed twice in objects gets the same
    // undo text in both records.
    mUndoRecords.push_back({file->getName(), set, currentValue(file)});
    mRedoRecords.push_back({file->getName(), set, text});
    groups[set].push_back(file);
  }
  for (const auto &group : groups)
    applyToFileSet(group.first, group.second, text);
  return 0;
}

int string_prop_setter::reset(const HCPProperty::ObjectCollection &objects, const std::string &, const HATAttr &) {
  HPIProjUtils::getCurrentProjectOrError();
  for (HDDASrcFile *file : castAll<HDDASrcFile *>(objects)) {
    HADAFileSet *set = file->getFileSet();
    if (!set)
      continue;
    mUndoRecords.push_back({file->getName(), set, currentValue(file)});
    mRedoRecords.push_back({file->getName(), set, defaultValue(file)});
  }
  replay(mRedoRecords);
  return 0;
}

int string_prop_setter::undo() {
  replay(mUndoRecords);
  return 0;
}

int string_prop_setter::redo() {
  replay(mRedoRecords);
  return 0;
}

// Each distinct pair of text and file set costs one applyToFileSet call. With a.cl "x", b.cl "y"
// and c.cl "x" in one set, the first call writes "x" to a.cl and c.cl, the second "y" to b.cl.
void string_prop_setter::replay(const std::vector<Record> &records) const {
  // Texts in ascending byte order, then file sets; files in record order.
  std::map<std::string, std::map<HADAFileSet *, HSTVector<HDDASrcFile *>>> groups;
  for (const Record &record : records) {
    // The record keeps a plain pointer to the file set, so the set must still exist when the
    // record is replayed.
    std::unique_ptr<HSTFwdIter<HDDASrcFile *>> iter(record.fileSet->createSrcFileIter(nullptr));
    HDDASrcFile *found = nullptr;
    while (!found && iter->more()) {
      HDDASrcFile *file = iter->next();
      if (file->getName() == record.fileName)
        found = file;
    }
    // A file removed or renamed since is left out.
    if (found)
      groups[record.text][record.fileSet].push_back(found);
  }
  for (const auto &byText : groups)
    for (const auto &bySet : byText.second)
      applyToFileSet(bySet.first, bySet.second, byText.first);
}
