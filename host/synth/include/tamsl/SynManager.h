#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace ssdm {
class Cdfg;
}

namespace tamsl {

// Schedule results of one function.
class PerformanceInfo {
public:
  bool isPipelined() const { return mPipelined; }
  int getInitInterval() const { return mII; }
  // Cycles from start to done; -1 when the latency is not fixed.
  std::int64_t getExactSchedLatency() const { return mLatency; }

  void setPipelined(bool pipelined) { mPipelined = pipelined; }
  void setInitInterval(int ii) { mII = ii; }
  void setExactSchedLatency(std::int64_t latency) { mLatency = latency; }

private:
  bool mPipelined = false;
  int mII = 1;
  std::int64_t mLatency = -1;
};

// The synthesis model of one function.
class CdfgModel {
public:
  explicit CdfgModel(ssdm::Cdfg *cdfg) : mCdfg(cdfg) {}

  ssdm::Cdfg *getCdfg() const { return mCdfg; }
  bool isTop() const { return mTop; }
  void setTop(bool top) { mTop = top; }
  bool isPipelined() const { return mPerf.isPipelined(); }
  PerformanceInfo *getPerformanceInfo() { return &mPerf; }
  const PerformanceInfo *getPerformanceInfo() const { return &mPerf; }

private:
  ssdm::Cdfg *mCdfg;
  bool mTop = false;
  PerformanceInfo mPerf;
};

// The process-wide synthesis manager: made on first use, destroyed at exit.
// A design registers the models of its functions and removes them when it
// is destroyed. Not thread-safe: one compilation runs at a time.
class SynManager {
public:
  static SynManager *getManager();

  // The model of cdfg; with create set, a default model (not top, not
  // pipelined, latency -1) is made when there is none, else null.
  CdfgModel *getCdfgModel(ssdm::Cdfg *cdfg, bool create);
  void removeCdfgModel(const ssdm::Cdfg *cdfg);
  std::size_t getNumModels() const { return mModels.size(); }

private:
  SynManager() = default;
  std::map<const ssdm::Cdfg *, std::unique_ptr<CdfgModel>> mModels;
};

} // namespace tamsl
