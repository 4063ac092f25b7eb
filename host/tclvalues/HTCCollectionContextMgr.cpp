/*
 * Records which Tcl values a collection came from and turns that record into text. Contexts form a
 * tree: values go into a node directly, while appending links another node as a shared child, so a
 * value added to the child later still shows through the parent.
 */
#include "HTCCollectionContextMgr.h"

#include "TclObjRef.h"

#include <vector>

namespace {

// The Tcl values a collection was built from, and the contexts of the parts
// it was assembled from.
class ListCollectionContext : public HTCICollectionContext {
public:
  std::string string_rep() const override {
    std::string text;
    auto add = [&text](const std::string &part) {
      // Empty texts leave no stray space: "a", "" and "b" give "a b".
      if (part.empty())
        return;
      if (!text.empty())
        text += ' ';
      text += part;
    };
    // Own values take precedence: once one is recorded, the parts no longer show, whichever came
    // first.
    if (!objects.empty()) {
      for (const auto &obj : objects)
        add(Tcl_GetString(obj.get()));
      return text;
    }
    for (const auto &part : parts)
      if (part)
        add(part->string_rep());
    return text;
  }

  std::vector<TclObjRef> objects;
  std::vector<std::shared_ptr<HTCICollectionContext>> parts;
};

} // namespace

HTCCollectionContextMgr &HTCCollectionContextMgr::instance() {
  static HTCCollectionContextMgr mgr;
  return mgr;
}

HTCCollectionContextMgr::context_ptr HTCCollectionContextMgr::createListCollectionContext() {
  return std::make_shared<ListCollectionContext>();
}

void HTCCollectionContextMgr::addTclObjToCtx(Tcl_Obj *obj, context_ptr &ctx) {
  if (!obj)
    return;
  if (!ctx)
    ctx = createListCollectionContext();
  // A context of another class is left unchanged.
  if (auto *list = dynamic_cast<ListCollectionContext *>(ctx.get()))
    list->objects.emplace_back(obj);
}

void HTCCollectionContextMgr::append(context_ptr &whole, const context_ptr &part) {
  if (!part)
    return;
  if (!whole)
    whole = createListCollectionContext();
  if (auto *list = dynamic_cast<ListCollectionContext *>(whole.get()))
    list->parts.push_back(part);
}
