// The money screens and routes a person waits on.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
