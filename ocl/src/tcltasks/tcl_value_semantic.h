// Value semantics of command options: the Tcl adaptation of a Boost typed
// value. Each option's word reaches parse() as text; the semantic takes the
// word's own Tcl object from the parser globals and converts it by type.
#pragma once

#include "HTCErrors.h"
#include "itcl_value_semantic.h"
#include "itask.h"
#include "tcl_globals.h"

#include <tcl.h>

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/program_options/value_semantic.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace brx {
namespace tcltasks {

namespace tcltypes {
struct tclobj {};
struct tclcoll {};
} // namespace tcltypes

namespace detail {

// Text of a Tcl object in the system encoding.
std::string tclobj_to_string(Tcl_Obj *obj);
// New Tcl object (reference count 0) from a text in the system encoding.
Tcl_Obj *string_to_tclobj(const std::string &text);

// Conversion of one Tcl object to a native value. Types without a
// conversion of their own are refused.
template <class T> struct tcl_converter {
  static T convert(Tcl_Interp *, Tcl_Obj *) { throw HTCErrors::not_implemented(); }
};

template <> struct tcl_converter<std::string> {
  static std::string convert(Tcl_Interp *, Tcl_Obj *obj) { return tclobj_to_string(obj); }
};

template <> struct tcl_converter<bool> {
  static bool convert(Tcl_Interp *interp, Tcl_Obj *obj);
};

template <> struct tcl_converter<unsigned int> {
  static unsigned int convert(Tcl_Interp *interp, Tcl_Obj *obj);
};

// A list value: each element of the Tcl list converted by the element type.
template <class E> struct tcl_converter<std::vector<E>> {
  static std::vector<E> convert(Tcl_Interp *interp, Tcl_Obj *obj) {
    int n = 0;
    Tcl_Obj **elems = nullptr;
    if (Tcl_ListObjGetElements(interp, obj, &n, &elems) != TCL_OK) {
      Tcl_ResetResult(interp);
      throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not a list.");
    }
    std::vector<E> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      out.push_back(tcl_converter<E>::convert(interp, elems[i]));
    return out;
  }
};

} // namespace detail

template <class T, class Kind = tcltypes::tclobj, class Tag1 = null_tag, class Tag2 = null_tag>
class tcl_value_semantic : public boost::program_options::value_semantic,
                           public itcl_value_semantic {
public:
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
  tcl_value_semantic *default_provider(boost::function<T()> provider) {
    provider_ = provider;
    return this;
  }
  tcl_value_semantic *marked() {
    marked_ = true;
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
      if (!store.empty())
        throw HTCErrors::multiple_occurrences::forOption(optionName_);
      store = implicit_;
      return;
    }
    const std::string &word =
        boost::program_options::validators::get_single_string(words, false);
    if (!store.empty() && !isList())
      throw HTCErrors::multiple_occurrences::forOption(optionName_);
    Tcl_Obj *obj = detail::tcl_globals::lookup(word);
    Tcl_Obj *owned = nullptr;
    if (!obj) {
      // A word given by text alone (direct calls): make its object here.
      owned = obj = Tcl_NewStringObj(word.c_str(), -1);
      Tcl_IncrRefCount(owned);
    }
    T value;
    try {
      value = detail::tcl_converter<T>::convert(detail::tcl_globals::interp, obj);
    } catch (const HTCErrors::error &) {
      std::string text = detail::tclobj_to_string(obj);
      if (owned)
        Tcl_DecrRefCount(owned);
      throw HTCErrors::invalid_option_value(optionName_, text);
    } catch (...) {
      if (owned)
        Tcl_DecrRefCount(owned);
      throw;
    }
    if (owned)
      Tcl_DecrRefCount(owned);
    merge(store, value);
  }

  bool apply_default(boost::any &store) const override {
    if (provider_)
      default_ = provider_();
    if (default_.empty())
      return false;
    store = default_;
    return true;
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

  void merge(boost::any &store, const T &value) const { mergeImpl(store, value, Kind()); }
  void mergeImpl(boost::any &store, const T &value, tcltypes::tclobj) const { store = value; }
  void mergeImpl(boost::any &store, const T &value, tcltypes::tclcoll) const {
    if (store.empty() || !composing_) {
      store = value;
      return;
    }
    appendList(store, value);
  }
  template <class U> static void appendList(boost::any &store, const U &value) {
    U *held = boost::any_cast<U>(&store);
    if (!held) {
      store = value;
      return;
    }
    held->insert(held->end(), value.begin(), value.end());
  }

  std::string optionName_ = "unknown";
  mutable boost::any default_;  // refreshed by the default provider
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

} // namespace tcltasks
} // namespace brx
