// Collections: an ordered, reference-counted list of model objects, strings
// or untyped values (collection_wrapper), and the handle through which code
// holds one (tcl_collection).
#pragma once

#include "HSTVector.h"
#include "HTCCollectionErrors.h"
#include "collection_elements.h"
#include "collection_settings.h"
#include "collection_wrapper_base.h"

#include <boost/any.hpp>
#include <boost/functional/hash.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace brx {
namespace tcltasks {

// An empty default for the Traits parameter. It still counts as part of the type, so collections
// with different traits do not match in append_collection.
struct tcl_collection_container_traits {};

namespace detail {

// An index equal to the size is already out of range, so an empty collection rejects every index.
inline void check_element_index(std::size_t index, std::size_t size) {
  if (index >= size)
    throw std::out_of_range("index is out of range");
}

// The solutions a collection's elements belong to, kept in memory while the
// collection lives: nearly always one.
class solution_holds {
public:
  void add(std::shared_ptr<const void> hold) {
    if (!hold)
      return;
    for (const auto &held : holds_)
      if (held.get() == hold.get())
        return;
    holds_.push_back(std::move(hold));
  }
  void add(const solution_holds &other) {
    for (const auto &hold : other.holds_)
      add(hold);
  }
  // One hold on all of them, for a value taken out of the collection.
  std::shared_ptr<const void> one() const {
    if (holds_.size() <= 1)
      return holds_.empty() ? nullptr : holds_.front();
    return std::make_shared<std::vector<std::shared_ptr<const void>>>(holds_);
  }

private:
  std::vector<std::shared_ptr<const void>> holds_;
};

template <class C, class Traits = tcl_collection_container_traits>
class collection_wrapper : public collection_wrapper_base {
public:
  using value_type = typename C::value_type;
  using element = collection_element<value_type>;

  collection_wrapper() { holds_.add(element::hold_open()); }
  collection_wrapper(const collection_wrapper &other)
      : collection_wrapper_base(other), items_(other.items_), holds_(other.holds_) {}

  C &items() { return items_; }
  const C &items() const { return items_; }
  // Elements put into items() from elsewhere bring the holds of where they
  // came from.
  solution_holds &holds() { return holds_; }
  const solution_holds &holds() const { return holds_; }

  // Copies the elements by their own copy constructor, so a collection of pointers yields a second
  // list of the same objects.
  collection_wrapper_base *clone() const override { return new collection_wrapper(*this); }

  collection_wrapper_base *clone_range(std::size_t first, std::size_t last) const override {
    if (first > last)
      throw HTCErrors::indexOutOfRange(first);
    if (last > items_.size())
      throw HTCErrors::indexOutOfRange(last);
    auto *copy = new collection_wrapper();
    copy->holds_.add(holds_);
    copy->items_.assign(items_.begin() + static_cast<std::ptrdiff_t>(first),
                        items_.begin() + static_cast<std::ptrdiff_t>(last));
    return copy;
  }

  const std::type_info &element_type() const override { return typeid(value_type); }
  std::size_t size() const override { return items_.size(); }

  boost::any get_any(std::size_t index) const override {
    check_element_index(index, items_.size());
    return boost::any(items_[index]);
  }
  tclany get_tclany(std::size_t index) const override {
    check_element_index(index, items_.size());
    return element::to_tclany(items_[index], holds_.one());
  }
  std::string element_string(std::size_t index) const override {
    check_element_index(index, items_.size());
    return element::text(items_[index]);
  }
  Tcl_Obj *element_tclobj(std::size_t index) const override {
    check_element_index(index, items_.size());
    return element::to_tclobj(items_[index]);
  }

  void append_collection(const collection_wrapper_base *other) override {
    const auto *same = dynamic_cast<const collection_wrapper *>(other);
    if (!same)
      throw HTCErrors::append_typed_collection();
    const std::size_t count = same->size();
    holds_.add(same->holds_);
    items_.reserve(items_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
      check_element_index(i, same->items_.size());
      value_type copy = same->items_[i];
      items_.push_back(std::move(copy));
    }
    invalidate_tcllist();
  }

  // Appends every element of another collection of this type, in order.
  void append_elements(const collection_wrapper &other) {
    const std::size_t count = other.items_.size();
    holds_.add(other.holds_);
    items_.reserve(items_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
      value_type copy = other.items_[i];
      items_.push_back(std::move(copy));
    }
    invalidate_tcllist();
  }

  // The three below take objects of the open solution only.
  void append(Tcl_Interp *interp, Tcl_Obj *value) override {
    items_.push_back(element::from_tclobj(interp, value));
    holds_.add(element::hold_open());
    invalidate_tcllist();
  }

  void set(Tcl_Interp *interp, Tcl_Obj *value, std::size_t index) override {
    value_type converted = element::from_tclobj(interp, value);
    if (index >= items_.size())
      throw HTCErrors::indexOutOfRange(index);
    items_[index] = std::move(converted);
    holds_.add(element::hold_open());
    invalidate_tcllist();
  }

  void insert(Tcl_Interp *interp, Tcl_Obj *value, std::size_t index) override {
    value_type converted = element::from_tclobj(interp, value);
    if (index >= items_.size())
      throw HTCErrors::indexOutOfRange(index);
    holds_.add(element::hold_open());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(converted));
    invalidate_tcllist();
  }

  // Later elements move down by one, so their indexes change.
  void erase(std::size_t index) override {
    if (index >= items_.size())
      throw HTCErrors::indexOutOfRange(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidate_tcllist();
  }

  void reverse() override {
    std::reverse(items_.begin(), items_.end());
    invalidate_tcllist();
  }

  // Model objects sort by display text, other comparable types by their own less-than. A type
  // without comparison throws only from two elements up, since shorter lists are in order already.
  // std::sort is not stable, so objects with equal texts may end up in either order.
  void sort() override {
    if constexpr (!element::comparable) {
      if (items_.size() >= 2)
        throw HTCErrors::not_implemented();
    } else if constexpr (element::model_object) {
      // Each display text is made once, not once per comparison.
      std::vector<std::pair<std::string, value_type>> keyed;
      keyed.reserve(items_.size());
      for (const auto &item : items_)
        keyed.emplace_back(element::text(item), item);
      std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
      for (std::size_t i = 0; i < keyed.size(); ++i)
        items_[i] = keyed[i].second;
    } else {
      std::sort(items_.begin(), items_.end());
    }
    invalidate_tcllist();
  }

  // The elements stay the same, so invalidate_tcllist is not called here.
  void shrink_to_fit() override {
    if (items_.capacity() > items_.size())
      items_.shrink_to_fit();
  }

  // Turns {b, a, b, c, a} into {b, a, c}. For a type without comparison it throws even for a
  // single element, where sort would still accept it.
  void unique() override {
    if constexpr (!element::comparable) {
      if (!items_.empty())
        throw HTCErrors::not_implemented();
    } else {
      // Keeps the first of equal elements, wherever the others stand.
      std::unordered_set<value_type, boost::hash<value_type>> seen;
      C kept;
      kept.reserve(items_.size());
      // The insert copies the item into the set before the move empties it. Elements left behind,
      // moved or duplicate, go away with the old container after the swap.
      for (auto &item : items_)
        if (seen.insert(item).second)
          kept.push_back(std::move(item));
      items_.swap(kept);
    }
    invalidate_tcllist();
  }

  std::string string_rep() const override {
    // A collection context, when switched on and present, supplies the text instead of this
    // collection's elements, and the display limit below is not applied here.
    if (get_use_collection_context_string_rep() && get_collection_context())
      return get_collection_context()->string_rep();
    const bool check = collection_result_display_limit_check_enabled();
    const unsigned limit = get_collection_result_display_limit();
    if (items_.empty())
      return std::string();
    // The empty case is handled above, so a limit of 0 shows the dots only when there is something
    // to hide.
    if (check && limit == 0)
      return " ...";
    std::string text;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (i)
        text += ' ';
      text += element::text(items_[i]);
      // The dots appear only if elements remain: with a limit of 2, {a, b, c} gives "a b ..." and
      // {a, b} gives "a b".
      if (check && i + 1 == limit && i + 1 < items_.size()) {
        text += " ...";
        break;
      }
    }
    return text;
  }

private:
  C items_;
  solution_holds holds_;
};

} // namespace detail

// A handle on a collection: copying takes a reference, destroying gives one
// back. An empty handle holds nothing until container() makes a collection.
template <class C, class Traits = tcl_collection_container_traits> class tcl_collection {
public:
  using container_type = C;
  using wrapper_type = detail::collection_wrapper<C, Traits>;

  tcl_collection() = default;
  // Shares the collection (one more reference).
  explicit tcl_collection(wrapper_type *collection) : coll_(collection), base_(collection) {
    if (coll_)
      coll_->incr_ref();
  }
  tcl_collection(const tcl_collection &other) : tcl_collection(other.coll_) {}
  // Takes over the reference without touching the count, and the source becomes an empty handle.
  tcl_collection(tcl_collection &&other) noexcept
      : coll_(std::exchange(other.coll_, nullptr)), base_(std::exchange(other.base_, nullptr)) {}
  // The parameter is already a copy or a moved handle. After the swap it holds the old collection
  // and releases it when it is destroyed, which also makes self-assignment work.
  tcl_collection &operator=(tcl_collection other) noexcept {
    std::swap(coll_, other.coll_);
    std::swap(base_, other.base_);
    return *this;
  }
  ~tcl_collection() {
    if (base_)
      base_->decr_ref();
  }

  // A handle on a new, empty collection.
  static tcl_collection create() { return tcl_collection(new wrapper_type()); }

  // Not a plain getter: on an empty handle it creates a collection and keeps it. Handles that
  // share a collection all see changes made through the returned reference, which lasts only as
  // long as the collection does.
  C &container() {
    if (!coll_)
      *this = create();
    return coll_->items();
  }
  wrapper_type *get() const { return coll_; }
  detail::collection_wrapper_base *base() const { return base_; }
  explicit operator bool() const { return coll_ != nullptr; }
  // Asking an empty handle for its size gives 0 and does not create a collection.
  std::size_t size() const { return coll_ ? coll_->size() : 0; }

private:
  // Both pointers are set, swapped and cleared together, so they are either both null or name the
  // same object. The destructor releases through base_ only, once per handle.
  wrapper_type *coll_ = nullptr;
  detail::collection_wrapper_base *base_ = nullptr;
};

} // namespace tcltasks
} // namespace brx
