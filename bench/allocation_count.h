#pragma once
// Heap allocations made through the global operator new in the benchmark
// program, for benchmarks that show a frame allocates nothing. The counting
// replacement of the allocation functions is in allocation_count.cpp: a
// program can have only one, so every benchmark file shares it.
namespace bench {

long long allocationCount();

} // namespace bench
