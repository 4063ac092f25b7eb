// Writes checked entries below one destination folder and nowhere else:
// every step is opened relative to its parent without following links,
// files are created new (never opened through an existing name), modes are
// 0644 or 0755. Until commit(), everything written is removed again when
// the object goes away.
#pragma once

#include <functional>
#include <string>
#include <vector>

class HKPQSafeExtract {
public:
  using DataSource = std::function<void(const std::function<void(const char *, std::size_t)> &)>;

  // Opens the destination, creating it and its missing parents; HEXError
  // otherwise.
  explicit HKPQSafeExtract(const std::string &destination);
  ~HKPQSafeExtract();
  HKPQSafeExtract(const HKPQSafeExtract &) = delete;
  HKPQSafeExtract &operator=(const HKPQSafeExtract &) = delete;

  // Why rel cannot be written, looking only (nothing is created): a step
  // that exists and is no real folder, or a file that exists already.
  static std::string obstacle(const std::string &destination, const std::string &rel, bool isDir);

  void makeDir(const std::string &rel);
  void writeFile(const std::string &rel, bool executable, const DataSource &data);
  // Keeps what was written.
  void commit() { mCommitted = true; }

private:
  // Opens the folder that holds rel's last step, creating missing folders;
  // leaf gets the last step.
  int openParent(const std::string &rel, std::string &leaf);
  [[noreturn]] void fail(const std::string &rel, const std::string &why) const;

  std::string mDestination;
  int mRoot = -1;
  // The destination and its parents that we made, deepest first.
  std::vector<std::string> mCreatedFolders;
  bool mCommitted = false;
  // What we made, relative to the destination, in creation order.
  std::vector<std::pair<std::string, bool>> mMade;
};
