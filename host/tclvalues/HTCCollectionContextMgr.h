// Makes and combines collection contexts.
#pragma once

#include "HTCICollectionContext.h"

#include <tcl.h>

#include <memory>

class HTCCollectionContextMgr {
public:
  using context_ptr = std::shared_ptr<HTCICollectionContext>;

  static HTCCollectionContextMgr &instance();

  context_ptr createListCollectionContext();
  // Records obj in ctx; an absent context is made first.
  void addTclObjToCtx(Tcl_Obj *obj, context_ptr &ctx);
  // Records the origin of part inside whole; an absent whole is made first.
  void append(context_ptr &whole, const context_ptr &part);

private:
  HTCCollectionContextMgr() = default;
};
