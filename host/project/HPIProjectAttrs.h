// Solution attributes handed on to the implementation tools: debug kind,
// valid devices, device repository paths, parameters and run settings.
#pragma once

#include <map>
#include <string>
#include <vector>

class HPLPlatform;

// One run setting for the implementation tool: <kind>.<object>.<name>=<value>.
class MorvikProp {
public:
  MorvikProp(std::string kind, std::string object, std::string name, std::string value)
      : mKind(std::move(kind)), mObject(std::move(object)), mName(std::move(name)), mValue(std::move(value)) {}
  const std::string &getKind() const { return mKind; }
  const std::string &getObject() const { return mObject; }
  const std::string &getName() const { return mName; }
  const std::string &getValue() const { return mValue; }
  std::string ztSuffix() const { return mKind + "." + mObject + "." + mName + "=" + mValue; }

private:
  std::string mKind;
  std::string mObject;
  std::string mName;
  std::string mValue;
};

class HPIProjectAttrs {
public:
  enum DebugType : int { DT_Off = 0, DT_Host = 1, DT_Kernel = 2, DT_Full = 3, DT_Trace = 4, DT_Unknown = 5 };
  // "off", "host", "kernel", "full", "trace"; DT_Unknown for other texts.
  static DebugType getDebugType(const std::string &text);
  // The text of a kind; "unknown" out of range.
  static std::string getDebugTypeAsStr(int type);

  DebugType getDebug() const { return mDebug; }
  void setDebug(DebugType type) { mDebug = type; }

  const std::vector<HPLPlatform *> &getValidDSAs() const { return mValidDSAs; }
  void setValidDSAs(const std::vector<HPLPlatform *> &dsas) { mValidDSAs = dsas; }
  const std::string &getPlatformRepoPaths() const { return mRepoPaths; }
  void setPlatformRepoPaths(const std::string &paths) { mRepoPaths = paths; }

  // Names in ascending byte order.
  const std::map<std::string, std::string> &getMorvikParams() const { return mMorvikParams; }
  void setMorvikParam(const std::string &name, const std::string &value) { mMorvikParams[name] = value; }
  void clearMorvikParams() { mMorvikParams.clear(); }
  const std::vector<MorvikProp> &getMorvikProps() const { return mMorvikProps; }
  // A setting for the same kind, object and name replaces the earlier one.
  void setMorvikProp(const MorvikProp &prop);
  void clearMorvikProps() { mMorvikProps.clear(); }

private:
  DebugType mDebug = DT_Off;
  std::vector<HPLPlatform *> mValidDSAs;
  std::string mRepoPaths;
  std::map<std::string, std::string> mMorvikParams;
  std::vector<MorvikProp> mMorvikProps;
};
