// The names one model declares: every port, value, callee instance, signal,
// channel and monitor member gets an identifier no other declaration, no
// keyword and no name of SystemC, the runtime or the headers takes. Names
// are given out once per model, before anything is printed, in the order
// of precedence; each model's names depend on its own function alone, and a
// caller reads its callees' port names from the callee's own rule.
#include "fsmd/CasWriter.h"

#include "NameRegistry.h"

#include "fsmd/DataModel.h"

#include <llvm/ADT/DenseMap.h>
#include <llvm/Support/Casting.h>

namespace fsmd {

namespace {

std::vector<std::string> noDerived(const std::string &) { return {}; }

bool endsWith(const std::string &s, const char *suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The escaped form of a name: letters and digits stay, so a fallback reads
// like the name it stands for.
std::string fallbackOf(const std::string &prefix, const std::string &candidate) {
  return prefix + escapeIdentifierBytes(candidate);
}

bool isFifoPort(const fsmd::StgPort *port) {
  return port->getPort() && port->getPort()->getIfType() == ssdm::Port::IfFifo;
}

} // namespace

bool NameRegistry::allFree(const std::string &name, Derived derived) const {
  if (!isFree(name))
    return false;
  for (const std::string &d : derived(name))
    if (!isFree(d))
      return false;
  return true;
}

void NameRegistry::takeAll(const std::string &name, Derived derived) {
  take(name);
  for (const std::string &d : derived(name))
    take(d);
}

std::string NameRegistry::claimDesignName(const std::string &name, std::initializer_list<const char *> suffixes,
                                          bool enterKept) {
  std::string id = formatValueName(name);
  // A mapped name carries the prefix no kept name and no name the writer
  // makes has, and its suffixed forms cannot read as another mapped name.
  if (id == name) {
    bool free = isFree(id);
    for (const char *suffix : suffixes)
      free = free && isFree(id + suffix);
    if (!free)
      id = mappedValueName(name);
  }
  if (id != name || enterKept)
    take(id);
  for (const char *suffix : suffixes)
    take(id + suffix);
  return id;
}

std::string NameRegistry::claimInternal(const std::string &candidate, const std::string &fallbackPrefix,
                                        Derived derived) {
  if (!isReservedName(candidate) && allFree(candidate, derived)) {
    takeAll(candidate, derived);
    return candidate;
  }
  const std::string base = fallbackOf(fallbackPrefix, candidate);
  std::string name = base;
  // "_x" cannot stand in an escaped text, so the numbered forms are new.
  for (unsigned n = 1; !allFree(name, derived); ++n)
    name = base + "_x" + std::to_string(n);
  takeAll(name, derived);
  return name;
}

std::string NameRegistry::claimInternal(const std::string &candidate, const std::string &fallbackPrefix) {
  return claimInternal(candidate, fallbackPrefix, noDerived);
}

std::vector<std::string> portIdentifiers(fsmd::Fsmd *f) {
  std::vector<std::string> ids;
  if (!f)
    return ids;
  NameRegistry names;
  // The return ports keep their names: benches and callers bind them.
  for (unsigned i = 0; i < GetNumReturnValue(f); ++i)
    names.take(getReturnPortName(f, static_cast<int>(i)));
  // Globals first: their name is the design's, the same in every model.
  const std::vector<fsmd::StgPort *> &ports = f->getPorts();
  ids.resize(ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) {
    ssdm::Port *port = ports[i]->getPort();
    if (port && port->isGlobalType()) {
      ids[i] = formatGlobalName(port->getName());
      names.take(ids[i]);
    }
  }
  for (std::size_t i = 0; i < ports.size(); ++i) {
    ssdm::Port *port = ports[i]->getPort();
    if (!port || port->isGlobalType())
      continue;
    if (isInOutPointerPort(port))
      ids[i] = names.claimDesignName(port->getName(), {"_qrv_i", "_qrv_o"});
    else
      ids[i] = names.claimDesignName(port->getName(), {});
  }
  return ids;
}

void CasWriter::assignNames() {
  NameRegistry names;
  for (unsigned i = 0; i < GetNumReturnValue(mFsmd); ++i)
    names.take(getReturnPortName(mFsmd, static_cast<int>(i)));

  // Ports: by the function's own rule, which its callers apply too.
  const std::vector<fsmd::StgPort *> &ports = mFsmd->getPorts();
  const std::vector<std::string> portIds = portIdentifiers(mFsmd);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    names.take(portIds[i]);
    if (isInOutPointerPort(ports[i]->getPort())) {
      names.take(portIds[i] + "_qrv_i");
      names.take(portIds[i] + "_qrv_o");
    }
    setIdentifier(ports[i], portIds[i]);
    mIdentifiers.try_emplace(ports[i]->getName(), portIds[i]);
  }
  // The callees' ports as the callees' own models declare them.
  for (fsmd::Fsmd *callee : mCallees) {
    const std::vector<fsmd::StgPort *> &calleePorts = callee->getPorts();
    const std::vector<std::string> calleeIds = portIdentifiers(callee);
    for (std::size_t i = 0; i < calleePorts.size(); ++i)
      setIdentifier(calleePorts[i], calleeIds[i]);
  }

  // The monitor's mirrors of the callees' counters.
  if (mTop && mMonitor)
    for (const std::string &counter : mCounterNames)
      mMirrorNames[counter] = names.claimInternal("mnt_" + counter, "_qrv_mnt_");

  // Each callee's instance and the signals of its results and handshake.
  for (fsmd::Fsmd *callee : mCallees) {
    mInstanceNames[callee] = names.claimInternal(formatIdentifier(callee->getName()), "_qrv_inst_");
    auto signal = [&](const std::string &text) {
      mSignalNames[{callee, text}] = names.claimInternal(text, "_qrv_sig_");
    };
    for (unsigned i = 0; i < GetNumReturnValue(callee); ++i)
      signal(getReturnSignalName(callee, static_cast<int>(i)));
    if (isPipelinedFunction(callee))
      signal(GetControlSignalName(callee, getReadySignalName()));
    if (!isCombinationalOrZeroLat(callee->getCdfg())) {
      signal(GetControlSignalName(callee, getStartSignalName()));
      signal(GetControlSignalName(callee, getDoneSignalName()));
    }
  }

  // The design's values, in build order: a name is kept where it and the
  // names it brings along (a phi's copy, a pointer's backing variable) are
  // free.
  // Each operation's entry is set here, so that no printer looks a value
  // up by its name; the operations of one node, one per state of its span,
  // share its name. Later claims ask only for the names a phi or a pointer
  // brings along, and the channels carry a prefix no kept value has
  // (unless a function's scope cut it off, below): a kept value is entered
  // only where it could be asked for.
  const std::vector<fsmd::Operation *> &ops = mFsmd->getOperations();
  llvm::DenseMap<const ssdm::Node *, std::string> spanIds;
  for (fsmd::Operation *op : ops) {
    const std::string &name = op->getName();
    if (name.empty())
      continue;
    std::string *shared = nullptr;
    if (op->getSpan() > 1) {
      auto [it, fresh] = spanIds.try_emplace(op->getNode());
      shared = &it->second;
      if (!fresh) {
        setIdentifier(op, *shared);
        continue;
      }
    }
    std::string id;
    const ssdm::SsdmObj *obj = op->getSsdmObj();
    const bool phi = op->getOpcode() == ssdm::opc::PHI;
    const bool pointer = obj && obj->isPointerType();
    const bool asked = endsWith(name, "_copy") || endsWith(name, "_var");
    if (phi && pointer)
      id = names.claimDesignName(name, {"_copy", "_var"}, asked);
    else if (phi)
      id = names.claimDesignName(name, {"_copy"}, asked);
    else if (pointer)
      id = names.claimDesignName(name, {"_var"}, asked);
    else
      id = names.claimDesignName(name, {}, asked);
    if (obj && obj->isArrayType())
      mIdentifiers.try_emplace(name, id);
    if (shared)
      *shared = id;
    setIdentifier(op, id);
  }

  // The channels of the port bindings: one per dataflow value, shared by
  // every callee port it feeds, and one per other callee port. A channel
  // brings its output half when it carries a pointer and, in a monitored
  // top, the monitor's members of a FIFO channel.
  struct Owner {
    fsmd::StgPort *port = nullptr;
    fsmd::StgValue *value = nullptr;
    bool pointer = false;
    bool watched = false;
  };
  std::vector<fsmd::StgValue *> order;
  std::map<fsmd::StgValue *, Owner, StgValueIdLess> owners;
  for (const auto &[port, value] : mPortBinding) {
    if (!port || !value || value->isStgPort())
      continue;
    const bool df = value->getSsdmObj() && mFsmd->getDfChannel(value->getSsdmObj());
    fsmd::StgValue *key = df ? value : static_cast<fsmd::StgValue *>(port);
    auto [it, fresh] = owners.try_emplace(key);
    if (fresh) {
      order.push_back(key);
      it->second.port = port;
      it->second.value = value;
    }
    const bool constant = value->isStgConst();
    if (!constant && !isArrayAllocation(value) && !isFifoPort(port) && isPointerPort(port))
      it->second.pointer = true;
    if (mTop && mMonitor && !constant && isFifoPort(port))
      it->second.watched = true;
  }
  // A channel's text loses its "channel_" where a function's name holds a
  // scope ("ns::f"); then it may be any name, a kept value's among them.
  bool anyText = false;
  for (fsmd::StgValue *key : order)
    anyText = anyText || channelCandidate(owners[key].port, owners[key].value).rfind("channel_", 0) != 0;
  if (anyText)
    for (fsmd::Operation *op : ops)
      if (!op->getName().empty() && valueIdentifier(op) == op->getName())
        names.take(op->getName());
  for (fsmd::StgValue *key : order) {
    const Owner &owner = owners[key];
    auto derived = [&owner](const std::string &ch) {
      std::vector<std::string> more;
      if (owner.pointer)
        more.push_back(ch + "_qrv_o");
      if (owner.watched) {
        more.push_back(ch + "_frnum");
        more.push_back(ch + "_avnum");
        more.push_back("dl_" + ch);
        more.push_back("DOUT_" + ch);
      }
      return more;
    };
    mChannelNames[key] = names.claimInternal(channelCandidate(owner.port, owner.value), "_qrv_ch_", derived);
  }
}

void CasWriter::setIdentifier(const fsmd::StgValue *v, const std::string &id) {
  ValueNames &entry = mValueNames[v];
  entry.identifier = id;
  entry.hasIdentifier = true;
}

const std::string &CasWriter::identifierOfName(const std::string &name) {
  auto [it, fresh] = mIdentifiers.try_emplace(name);
  if (fresh)
    it->second = formatValueName(name);
  return it->second;
}

std::string CasWriter::calleeSignal(fsmd::Fsmd *callee, const std::string &text) const {
  const auto it = mSignalNames.find({callee, text});
  return it == mSignalNames.end() ? text : it->second;
}

std::string CasWriter::returnSignal(fsmd::Fsmd *callee, int i) const {
  return calleeSignal(callee, getReturnSignalName(callee, i));
}

std::string CasWriter::controlSignal(fsmd::Fsmd *callee, const std::string &sig) const {
  return calleeSignal(callee, GetControlSignalName(callee, sig));
}

std::string CasWriter::mirrorName(const std::string &counter) const {
  const auto it = mMirrorNames.find(counter);
  return it == mMirrorNames.end() ? "mnt_" + counter : it->second;
}

} // namespace fsmd
