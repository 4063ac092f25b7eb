// Bench helpers of the pipeline models: the handshake driver of the other
// model benches, and a count of the clock cycles of one run.
#pragma once

#include "tb_common.h"

namespace tb {

// Clock cycles (10 ns each) from the raised start to the raised done.
template <class Run> unsigned cyclesOf(Run &&run) {
  const sc_time before = sc_time_stamp();
  if (!run())
    return 0;
  return static_cast<unsigned>((sc_time_stamp() - before) / sc_time(10, SC_NS));
}

} // namespace tb
