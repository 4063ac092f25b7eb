// Memory channel and port of the generated models.
//
// A memory interface port of a function is an sc_mem_inout<T>; the caller
// binds it to an sc_mem<T> that wraps the caller's own array, so callee and
// caller work on the same elements. A constant array of the top function is
// an sc_mem<T> that owns its elements. Accesses take effect at once, like the
// loads and stores of the scheduled function that the model follows in order.
#ifndef QRV_MEM_H
#define QRV_MEM_H

#include "qrv/index.h"
#include "qrv/mem_port.h"

#include <systemc>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qrv_rtl {

template <class T> class sc_mem_if : public virtual sc_core::sc_interface {
public:
  virtual T read(std::uint64_t index) const = 0;
  virtual void write(std::uint64_t index, const T &value) = 0;
  virtual std::uint64_t size() const = 0;
};

template <class T> class sc_mem : public sc_mem_if<T> {
public:
  // Owns `size` default-initialised elements.
  explicit sc_mem(std::uint64_t size) : sc_mem("sc_mem", size) {}
  sc_mem(const char *name, std::uint64_t size) : mName(name), mStore(new OwnStore(size)) {}

  // Works on the caller's array `backing`, which must hold `size` elements
  // and outlive the channel (it is a member of the same module).
  template <class U>
  sc_mem(const char *name, std::uint64_t size, U *backing) : mName(name), mStore(new ExternalStore<U>(backing, size)) {}

  sc_mem(const sc_mem &) = delete;
  sc_mem &operator=(const sc_mem &) = delete;

  T read(std::uint64_t index) const override {
    if (!checkIndex(mName.c_str(), index, mStore->size()))
      return T{};
    return mStore->get(index);
  }
  void write(std::uint64_t index, const T &value) override {
    if (checkIndex(mName.c_str(), index, mStore->size()))
      mStore->set(index, value);
  }
  std::uint64_t size() const override { return mStore->size(); }

  // The expression forms generated code uses: a.read(i), a.write(i, v).
  template <class I, typename = std::enable_if_t<!std::is_same_v<I, std::uint64_t>>> T read(const I &index) const {
    return read(toIndex(index));
  }
  template <class I, class V> void write(const I &index, const V &value) { write(toIndex(index), convertTo<T>(value)); }

  const char *name() const { return mName.c_str(); }

private:
  struct Store {
    virtual ~Store() = default;
    virtual T get(std::uint64_t i) const = 0;
    virtual void set(std::uint64_t i, const T &v) = 0;
    virtual std::uint64_t size() const = 0;
  };
  struct OwnStore : Store {
    explicit OwnStore(std::uint64_t n) : elems(n) {}
    T get(std::uint64_t i) const override { return elems[i]; }
    void set(std::uint64_t i, const T &v) override { elems[i] = v; }
    std::uint64_t size() const override { return elems.size(); }
    std::vector<T> elems;
  };
  template <class U> struct ExternalStore : Store {
    ExternalStore(U *p, std::uint64_t n) : elems(p), count(n) {}
    T get(std::uint64_t i) const override { return convertTo<T>(elems[i]); }
    void set(std::uint64_t i, const T &v) override { elems[i] = convertTo<U>(v); }
    std::uint64_t size() const override { return count; }
    U *elems;
    std::uint64_t count;
  };

  std::string mName;
  std::unique_ptr<Store> mStore;
};

template <class T> class sc_mem_inout : public sc_mem_port_base<T, sc_mem_if<T>> {
  using base = sc_mem_port_base<T, sc_mem_if<T>>;

public:
  sc_mem_inout() : base() {}
  explicit sc_mem_inout(const char *name) : base(name) {}

  const char *kind() const override { return "sc_mem_inout"; }
};

} // namespace qrv_rtl

#endif
