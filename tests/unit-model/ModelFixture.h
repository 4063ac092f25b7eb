// A scratch folder per test and helpers to fill and describe a solution.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class HPIProject;

class ModelFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Creates a file (and its folders) under the scratch folder.
  std::string touch(const std::string &relPath, const std::string &text = "x");
  std::string path(const std::string &relPath) const;
  static std::string slurp(const std::string &file);

  std::filesystem::path mDir;
};

// Everything a solution holds, one fact per line, in model order.
std::string describe(const HPIProject &project);
