/*
 * Implements the base run, whose status text is read and written under the status mutex.
 */
#include "HAXPExpRunBase.h"

#include <utility>

HAXPExpRunBase::HAXPExpRunBase(std::string name, std::string runDir, HAXPStrategy strategy)
    : mName(std::move(name)), mRunDir(std::move(runDir)), mStrategy(std::move(strategy)) {}

HAXPExpRunBase::~HAXPExpRunBase() = default;

std::string HAXPExpRunBase::getStatusText() const {
  std::lock_guard<std::mutex> lock(mStatus.mutex);
  return mStatus.text;
}

void HAXPExpRunBase::setStatusText(const std::string &text) {
  std::lock_guard<std::mutex> lock(mStatus.mutex);
  mStatus.text = text;
}

bool HAXPExpRunBase::isBusy() const {
  // Works on one copy, so both comparisons see the same text even if another thread changes the
  // status in between.
  const std::string text = getStatusText();
  return text == HAXPRunStatusText::Queued || text == HAXPRunStatusText::Running;
}
