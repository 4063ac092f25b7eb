// A folder below a root folder (a solution's) that the tool places its own
// files in. Every step from the root down is opened relative to the one
// before without following links, and made when missing, so that nothing
// is written outside the root or through a link planted on the way; the
// files are then written relative to the open folder.
#pragma once

#include <string>

class HUTPlacedFolder {
public:
  enum class Missing { Create, Leave };

  // root is taken canonical: the way to it is the user's choice. folder
  // must lie strictly below root as written (absolute and normal). HEXError
  // naming the step when one is a link or no folder, or when folder is not
  // below root. With Missing::Leave nothing is made, and a missing step
  // leaves the folder absent (see present()).
  HUTPlacedFolder(const std::string &root, const std::string &folder, Missing missing = Missing::Create);
  ~HUTPlacedFolder();
  HUTPlacedFolder(HUTPlacedFolder &&other) noexcept;
  HUTPlacedFolder(const HUTPlacedFolder &) = delete;
  HUTPlacedFolder &operator=(const HUTPlacedFolder &) = delete;
  HUTPlacedFolder &operator=(HUTPlacedFolder &&) = delete;

  bool present() const { return mFd >= 0; }
  int fd() const { return mFd; }
  // The canonical root joined with the steps.
  const std::string &path() const { return mPath; }
  std::string pathOf(const std::string &name) const;

  // name must be one plain component (no separator, not "." or "..").
  // Writes text whole: a fresh temporary file renamed over name.
  void writeFile(const std::string &name, const std::string &text, unsigned mode = 0644) const;
  void copyFile(const std::string &from, const std::string &name, unsigned mode = 0644) const;
  // Opens name as a new file for writing: whatever file or link held the
  // name is removed first (a folder is refused), and the file is created
  // anew, never opened through an old name. The caller closes it.
  int createFile(const std::string &name, unsigned mode = 0644) const;
  // Removes name when it is a file or a link (never what a link points
  // to); a folder is refused, a missing name is nothing.
  void removeFile(const std::string &name) const;
  // The content of name when it is a regular file reached without a link;
  // false when it is missing, a link or anything else. HEXError when it
  // cannot be read.
  bool readRegularFile(const std::string &name, std::string &text) const;
  // Moves name from the placed folder from to name here, over what is
  // there.
  void renameFrom(const HUTPlacedFolder &from, const std::string &fromName, const std::string &name) const;
  // Makes a new private folder below this one for another program to
  // write into, and returns it; the caller removes it with removeTree().
  HUTPlacedFolder makePrivateFolder(const std::string &prefix) const;
  // Removes the placed folder and everything in it, links as links.
  void removeTree();

private:
  HUTPlacedFolder(int fd, std::string path, std::string root)
      : mFd(fd), mPath(std::move(path)), mRoot(std::move(root)) {}

  int mFd = -1;
  std::string mPath;
  std::string mRoot;
};
