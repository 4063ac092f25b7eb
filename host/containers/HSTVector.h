// The tool's vector: a std::vector under the name the host interfaces use.
#pragma once

#include <vector>

template <class T> class HSTVector : public std::vector<T> {
public:
  using std::vector<T>::vector;
};
