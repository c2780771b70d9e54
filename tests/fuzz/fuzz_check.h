#pragma once
// A check that stays on in every build type and stops the fuzzer with a report.

#include <cstdio>
#include <cstdlib>

#define ZELT_FUZZ_CHECK(cond)                                                       \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
