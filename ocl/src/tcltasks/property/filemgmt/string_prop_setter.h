// The setter base of the source-file string properties: writes the chosen
// files of each file set in one call and keeps undo and redo records, by
// file name, so a replay finds the files again.
#pragma once

#include "HCPProperty.h"
#include "HSTVector.h"

#include <string>
#include <vector>

class HADAFileSet;
class HDDASrcFile;

class string_prop_setter : public HCPProperty::Setter {
public:
  struct Record {
    std::string fileName;
    HADAFileSet *fileSet;
    std::string text;
  };

  int code() override { return 9999; }
  int reset(const HCPProperty::ObjectCollection &objects, const std::string &name, const HATAttr &value) override;
  int undo() override;
  int redo() override;
  void finish() override {}

  virtual std::string currentValue(HDDASrcFile *file) const = 0;
  virtual std::string defaultValue(HDDASrcFile *file) const = 0;
  virtual std::string validateValue(const HATAttr &value) const = 0;
  virtual void applyToFileSet(HADAFileSet *set, const HSTVector<HDDASrcFile *> &files,
                              const std::string &text) const = 0;
  virtual int setValues(const HCPProperty::ObjectCollection &objects, const HATAttr &value);

  const std::vector<Record> &undoRecords() const { return mUndoRecords; }
  const std::vector<Record> &redoRecords() const { return mRedoRecords; }

private:
  void replay(const std::vector<Record> &records) const;

  std::vector<Record> mUndoRecords;
  std::vector<Record> mRedoRecords;
};
