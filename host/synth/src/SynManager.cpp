#include "tamsl/SynManager.h"

namespace tamsl {

SynManager *SynManager::getManager() {
  // Lives until the process ends: designs held in statics may still
  // unregister their models while other statics are being destroyed.
  static SynManager *manager = new SynManager;
  return manager;
}

CdfgModel *SynManager::getCdfgModel(ssdm::Cdfg *cdfg, bool create) {
  auto it = mModels.find(cdfg);
  if (it != mModels.end())
    return it->second.get();
  if (!create || !cdfg)
    return nullptr;
  auto model = std::make_unique<CdfgModel>(cdfg);
  CdfgModel *raw = model.get();
  mModels.emplace(cdfg, std::move(model));
  return raw;
}

void SynManager::removeCdfgModel(const ssdm::Cdfg *cdfg) { mModels.erase(cdfg); }

} // namespace tamsl
