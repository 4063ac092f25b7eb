// Value semantics of command options: the Tcl adaptation of a Boost typed
// value. The parser hands parse() the option's word as text; the semantic
// takes that word's own Tcl object from the parser globals and converts it
// by the value type: strings, booleans, unsigned integers, model objects
// (through their native caches) and collections.
#pragma once

#include "HTCErrors.h"
#include "HTCModelBridges.h"
#include "HTCTclEncoding.h"
#include "TclObjRef.h"
#include "collection_conversions.h"
#include "itcl_value_semantic.h"
#include "native_conversions.h"
#include "tcl_collection.h"
#include "tcl_globals.h"
#include "tcltypes.h"

#include <tcl.h>

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/program_options/value_semantic.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brx {
namespace tcltasks {
namespace detail {

// Conversion of one Tcl object to a native value; an HTCErrors::error means
// the value does not fit the type. Types without a conversion are refused.
template <class T> struct tcl_converter {
  static T convert(Tcl_Interp *, Tcl_Obj *) { throw HTCErrors::not_implemented(); }
};

template <> struct tcl_converter<std::string> {
  static std::string convert(Tcl_Interp *, Tcl_Obj *obj) { return tclobj_to_string(obj); }
};

// Tcl's boolean words, else the framework's (ResolveBool). Never leaves an
// error text in the interpreter.
template <> struct tcl_converter<bool> { static bool convert(Tcl_Interp *interp, Tcl_Obj *obj); };

// A whole number from 0 to 4294967295; anything else is refused, never
// wrapped.
template <> struct tcl_converter<unsigned int> { static unsigned int convert(Tcl_Interp *interp, Tcl_Obj *obj); };

// A model object: its own Tcl object, or a name where the type takes names.
template <class C> struct tcl_converter<C *> {
  static C *convert(Tcl_Interp *, Tcl_Obj *obj) { return t2n<C *>(obj); }
};

template <class C, class Traits> struct tcl_converter<tcl_collection<C, Traits>> {
  static tcl_collection<C, Traits> convert(Tcl_Interp *interp, Tcl_Obj *obj) {
    tcl_collection<C, Traits> result;
    t2n(result, interp, obj);
    return result;
  }
};

// The conversion of an option's value: the value type's own, unless a
// command's source file (through its tags) gives its option another.
template <class T, class Tag1, class Tag2> struct option_converter : tcl_converter<T> {};

// A plain vector of elements, read as the collection of that element type.
template <class E> struct tcl_converter<std::vector<E>> {
  static std::vector<E> convert(Tcl_Interp *interp, Tcl_Obj *obj) {
    tcl_collection<HSTVector<E>> coll = tcl_converter<tcl_collection<HSTVector<E>>>::convert(interp, obj);
    const auto &items = coll.container();
    return std::vector<E>(items.begin(), items.end());
  }
};

template <class T> struct is_collection_handle : std::false_type {};
template <class C, class Traits> struct is_collection_handle<tcl_collection<C, Traits>> : std::true_type {};

template <class T> struct is_plain_vector : std::false_type {};
template <class E> struct is_plain_vector<std::vector<E>> : std::true_type {};

} // namespace detail

template <class T, class Kind = tcltypes::tclobj, class Tag1 = tcltypes::default_tag,
          class Tag2 = tcltypes::default_tag>
class tcl_value_semantic : public boost::program_options::value_semantic, public itcl_value_semantic {
public:
  // Settings made by the option-table builders.
  tcl_value_semantic *default_value(const T &v, const std::string &text) {
    default_ = v;
    defaultText_ = text;
    return this;
  }
  tcl_value_semantic *implicit_value(const T &v, const std::string &text) {
    implicit_ = v;
    implicitText_ = text;
    return this;
  }
  // Makes a fresh default each time the default is applied.
  tcl_value_semantic *default_provider(boost::function<T()> provider) {
    provider_ = std::move(provider);
    return this;
  }
  tcl_value_semantic *marked() {
    marked_ = true;
    return this;
  }
  tcl_value_semantic *composing(bool on) {
    composing_ = on;
    return this;
  }

  // boost::program_options::value_semantic
  std::string name() const override {
    if (!implicit_.empty() && !implicitText_.empty()) {
      std::string s = "[=arg(=" + implicitText_ + ")]";
      if (!default_.empty() && !defaultText_.empty())
        s += " (=" + defaultText_ + ")";
      return s;
    }
    if (!default_.empty() && !defaultText_.empty())
      return "arg (=" + defaultText_ + ")";
    return "arg";
  }
  unsigned min_tokens() const override { return implicit_.empty() ? 1 : 0; }
  unsigned max_tokens() const override {
    if (multitoken_)
      return 32000;
    return implicit_.empty() ? 1 : 0;
  }
  bool adjacent_tokens_only() const { return false; }
  // Answers both the Boost and the Tcl side.
  bool is_composing() const override { return composing_; }
  bool is_required() const override { return false; }

  void parse(boost::any &store, const std::vector<std::string> &words, bool) const override {
    if (words.empty() && !implicit_.empty()) {
      parseImplicit(store);
      return;
    }
    const std::string &word = boost::program_options::validators::get_single_string(words, false);
    Tcl_Obj *obj = detail::tcl_globals::current;
    TclObjRef owned;
    if (!obj) {
      // A word given by text alone (direct calls): its object is made here.
      owned = TclObjRef(Tcl_NewStringObj(word.data(), static_cast<int>(word.size())));
      obj = owned.get();
    }
    parseObject(store, obj);
  }
  bool parse_word(boost::any &store, Tcl_Obj *word) const override {
    if (word) {
      parseObject(store, word);
      return true;
    }
    if (implicit_.empty())
      return false; // the Boost side reports the missing word
    parseImplicit(store);
    return true;
  }

  bool apply_default(boost::any &store) const override {
    if (provider_) {
      // A provider makes a value of the call's own each time.
      store = provider_();
      return true;
    }
    if (default_.empty())
      return false;
    if constexpr (detail::is_collection_handle<T>::value) {
      // The command may change its option's collection; the default keeps
      // its own.
      const T *fixed = boost::any_cast<T>(&default_);
      T fresh = T::create();
      if (fixed && *fixed) {
        fresh.container() = fixed->get()->items();
        fresh.get()->holds().add(fixed->get()->holds());
      }
      store = fresh;
    } else {
      store = default_;
    }
    return true;
  }
  // A fixed default is read in place: a call copies the value out anyway.
  const boost::any *shared_default() const override {
    if constexpr (detail::is_collection_handle<T>::value)
      return nullptr;
    else
      return provider_ || default_.empty() ? nullptr : &default_;
  }
  // A fixed implicit value is read in place like a fixed default.
  const boost::any *shared_implicit() const override {
    if constexpr (detail::is_collection_handle<T>::value)
      return nullptr;
    else
      return implicit_.empty() ? nullptr : &implicit_;
  }
  void notify(const boost::any &) const override {}

  // itcl_value_semantic
  std::string option_name() const override { return optionName_; }
  void set_option_name(const std::string &name) override { optionName_ = name; }
  bool is_marked() const override { return marked_ || !markText_.empty(); }
  bool has_default() const override { return !default_.empty() || !defaultText_.empty(); }
  bool has_implicit() const override { return !implicit_.empty() || !implicitText_.empty(); }
  std::string default_text() const override { return defaultText_; }
  bool is_multi_valued() const override { return isList() && maxCount_ >= 2; }
  bool aux_flag() const override { return aux_; }
  bool has_mark_text() const override { return !markText_.empty(); }
  std::string mark_text() const override { return markText_; }

private:
  static constexpr bool isList() { return std::is_same<Kind, tcltypes::tclcoll>::value; }

  void parseImplicit(boost::any &store) const {
    if (!store.empty())
      throw HTCErrors::multiple_occurrences::forOption(optionName_);
    store = implicit_;
  }

  // One word's object converted by the value type and stored.
  void parseObject(boost::any &store, Tcl_Obj *obj) const {
    if (!store.empty() && !isList())
      throw HTCErrors::multiple_occurrences::forOption(optionName_);
    T value{};
    try {
      value = detail::option_converter<T, Tag1, Tag2>::convert(detail::tcl_globals::interp, obj);
    } catch (const HTCErrors::error &) {
      throw HTCErrors::invalid_option_value(optionName_, detail::tclobj_to_string(obj));
    }
    storeValue(store, std::move(value));
  }

  void storeValue(boost::any &store, T &&value) const {
    if constexpr (detail::is_collection_handle<T>::value) {
      detail::assign_collection_value(std::move(value), store, *this);
    } else if constexpr (detail::is_plain_vector<T>::value) {
      if (!store.empty()) {
        T *held = boost::any_cast<T>(&store);
        if (composing_ && held) {
          held->insert(held->end(), value.begin(), value.end());
          return;
        }
        if (!composing_)
          HTCWarnings::repeatedOptionWarning(optionName_);
      }
      store = std::move(value);
    } else {
      store = std::move(value);
    }
  }

  std::string optionName_ = "unknown";
  boost::any default_;
  std::string defaultText_;
  boost::any implicit_;
  std::string implicitText_;
  std::string markText_;
  int maxCount_ = 0x7fffffff;
  bool marked_ = false;
  bool multitoken_ = false;
  bool composing_ = true;
  bool aux_ = false;
  boost::function<T()> provider_;
};

// A new value semantic of type T for one source file's option table.
template <class T, class Kind = tcltypes::tclobj, class Tag1 = tcltypes::default_tag,
          class Tag2 = tcltypes::default_tag>
tcl_value_semantic<T, Kind, Tag1, Tag2> *tcl_value() {
  return new tcl_value_semantic<T, Kind, Tag1, Tag2>();
}

} // namespace tcltasks
} // namespace brx
