// Symbols of cas_model_writer that the synthesis compiler may call. The
// library is built with hidden visibility; only what is marked here is
// exported.
#pragma once

#define FSMD_EXPORT __attribute__((visibility("default")))
