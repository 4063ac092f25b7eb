// Solutions to save and read back, and what a reader makes of a file.
#pragma once

#include "ModelFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HADAFileSet;
class HPIProject;

class SolutionFileTest : public ModelFixture {
protected:
  // A solution with one of everything, and texts that XML must escape.
  HPIProject *buildFilled();
  // Texts XML treats specially in every slot the file has, and hostFiles
  // files in the host set; paths need not exist to be kept.
  HPIProject *buildAwkward(int hostFiles = 1000);
  // Adds count files under folder to set, their paths, libraries and
  // enabled flags cycling through the awkward texts.
  void addAwkwardFiles(HADAFileSet &set, const std::string &folder, int count);
};

// Texts XML treats specially: markup characters, entity and comment forms,
// quotes, blanks of every kind, UTF-8 and control characters.
const std::vector<std::string> &awkwardTexts();

// What a reader makes of a file: the solution it describes, or its refusal.
std::string outcome(const std::function<std::unique_ptr<HPIProject>()> &read);
