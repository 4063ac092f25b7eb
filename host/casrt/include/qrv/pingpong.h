// Ping-pong memory of dataflow models.
//
// Two banks of `size` elements each. The producer writes one bank while the
// consumer reads the other; each side hands its bank over when its function
// returns (flip_write_addr for the producer, flip_read_addr for the
// consumer). A producer waits in its idle state while its bank still holds
// data the consumer has not taken (is_empty() == false); a consumer waits
// until a bank has been handed to it (is_ready() == false).
#ifndef QRV_PINGPONG_H
#define QRV_PINGPONG_H

#include "qrv/index.h"
#include "qrv/mem_port.h"

#include <systemc>

#include <cstdint>
#include <string>
#include <vector>

namespace qrv_rtl {

template <class T> class sc_pingpong_mem_if : public virtual sc_core::sc_interface {
public:
  virtual T read(std::uint64_t index) const = 0;
  virtual void write(std::uint64_t index, const T &value) = 0;
  virtual std::uint64_t size() const = 0;
  // The producer's bank holds nothing yet: it may be written.
  virtual bool is_empty() const = 0;
  // The consumer's bank has been filled: it may be read.
  virtual bool is_ready() const = 0;
  virtual void flip_write_addr() = 0;
  virtual void flip_read_addr() = 0;
};

template <class T> class sc_pingpong_mem : public sc_pingpong_mem_if<T> {
public:
  explicit sc_pingpong_mem(std::uint64_t size) : sc_pingpong_mem("sc_pingpong_mem", size) {}
  sc_pingpong_mem(const char *name, std::uint64_t size)
      : mName(name), mBanks{std::vector<T>(size), std::vector<T>(size)} {}

  sc_pingpong_mem(const sc_pingpong_mem &) = delete;
  sc_pingpong_mem &operator=(const sc_pingpong_mem &) = delete;

  T read(std::uint64_t index) const override {
    if (!checkIndex(mName.c_str(), index, size()))
      return T{};
    return mBanks[mReadBank][index];
  }
  void write(std::uint64_t index, const T &value) override {
    if (checkIndex(mName.c_str(), index, size()))
      mBanks[mWriteBank][index] = value;
  }
  std::uint64_t size() const override { return mBanks[0].size(); }
  bool is_empty() const override { return !mFull[mWriteBank]; }
  bool is_ready() const override { return mFull[mReadBank]; }
  void flip_write_addr() override {
    mFull[mWriteBank] = true;
    mWriteBank ^= 1;
  }
  void flip_read_addr() override {
    mFull[mReadBank] = false;
    mReadBank ^= 1;
  }

  const char *name() const { return mName.c_str(); }

private:
  std::string mName;
  std::vector<T> mBanks[2];
  bool mFull[2] = {false, false};
  unsigned mWriteBank = 0;
  unsigned mReadBank = 0;
};

template <class T> class sc_pingpong_mem_inout : public sc_mem_port_base<T, sc_pingpong_mem_if<T>> {
  using base = sc_mem_port_base<T, sc_pingpong_mem_if<T>>;

public:
  sc_pingpong_mem_inout() : base() {}
  explicit sc_pingpong_mem_inout(const char *name) : base(name) {}

  bool is_empty() const { return (*this)->is_empty(); }
  bool is_ready() const { return (*this)->is_ready(); }
  void flip_write_addr() { (*this)->flip_write_addr(); }
  void flip_read_addr() { (*this)->flip_read_addr(); }

  const char *kind() const override { return "sc_pingpong_mem_inout"; }
};

} // namespace qrv_rtl

#endif
