// The run machinery's base run: a name, a run directory, the strategy and
// flow it follows, and a status record guarded by its own mutex.
#pragma once

#include <mutex>
#include <string>
#include <utility>

class HAXPFlow {
public:
  HAXPFlow(std::string name, std::string version) : mName(std::move(name)), mVersion(std::move(version)) {}
  const std::string &getName() const { return mName; }
  const std::string &getVersion() const { return mVersion; }

private:
  std::string mName;
  std::string mVersion;
};

class HAXPStrategy {
public:
  explicit HAXPStrategy(HAXPFlow flow) : mFlow(std::move(flow)) {}
  const HAXPFlow *getFlow() const { return &mFlow; }

private:
  HAXPFlow mFlow;
};

// The status texts the run machinery gives a run. A queued or running run
// is busy: nothing may reset it or change its folder meanwhile.
namespace HAXPRunStatusText {
constexpr const char *NotStarted = "Not started";
constexpr const char *Queued = "Queued";
constexpr const char *Running = "Running";
constexpr const char *Completed = "Completed";
constexpr const char *Failed = "Failed";
} // namespace HAXPRunStatusText

// Run machinery may update the text from another thread; readers copy it
// under the mutex.
struct HAXPRunStatus {
  mutable std::mutex mutex;
  std::string text;
};

class HAXPExpRunBase {
public:
  HAXPExpRunBase(std::string name, std::string runDir, HAXPStrategy strategy);
  virtual ~HAXPExpRunBase();
  HAXPExpRunBase(const HAXPExpRunBase &) = delete;
  HAXPExpRunBase &operator=(const HAXPExpRunBase &) = delete;

  const std::string &getName() const { return mName; }
  void getRunDir(std::string &dir) const { dir = mRunDir; }
  const HAXPStrategy *getStrategy() const { return &mStrategy; }
  HAXPRunStatus &getStatus() const { return mStatus; }
  std::string getStatusText() const;
  void setStatusText(const std::string &text);
  // Queued or running.
  bool isBusy() const;

private:
  std::string mName;
  std::string mRunDir;
  HAXPStrategy mStrategy;
  mutable HAXPRunStatus mStatus;
};
