#pragma once

#include "tavm/PtrInvPair.h"

#include <llvm/ADT/APInt.h>
#include <llvm/ADT/SmallVector.h>

#include <deque>
#include <utility>
#include <vector>

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace ssdm {

class SsdmObj;

// A guard as a sum of products. Each literal compares a node with a value:
// it holds when the node equals the value, or differs from it when the
// literal is inverted. No product means false; one empty product means true.
class Predicate {
public:
  using Value = llvm::APInt;
  using Term = std::pair<SsdmObj *, Value>;
  using Literal = tavm::PtrInvPair<const Term>;
  using Product = llvm::SmallVector<Literal, 2>;

  // Walks the products in order.
  class ProductGenerator {
  public:
    ProductGenerator() = default;
    explicit ProductGenerator(std::vector<Product>::const_iterator it) : mIt(it) {}
    const Product &operator*() const { return *mIt; }
    const Product *operator->() const { return &*mIt; }
    ProductGenerator &operator++() {
      ++mIt;
      return *this;
    }
    bool operator==(const ProductGenerator &o) const { return mIt == o.mIt; }
    bool operator!=(const ProductGenerator &o) const { return mIt != o.mIt; }

  private:
    std::vector<Product>::const_iterator mIt;
  };

  Predicate(const Predicate &) = delete;
  Predicate &operator=(const Predicate &) = delete;

  bool isTrue() const { return mProducts.size() == 1 && mProducts.front().empty(); }
  bool isFalse() const { return mProducts.empty(); }
  ProductGenerator begin() const { return ProductGenerator(mProducts.begin()); }
  ProductGenerator end() const { return ProductGenerator(mProducts.end()); }
  unsigned getNumProducts() const { return static_cast<unsigned>(mProducts.size()); }

private:
  friend struct synth::detail::Build;
  Predicate() = default;

  std::deque<Term> mTerms; // stable addresses for the literals
  std::vector<Product> mProducts;
};

} // namespace ssdm
