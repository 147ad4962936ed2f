// The fan-out of parallel_for over oneTBB.
#include "ppl.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

namespace Concurrency::detail {

void runShared(std::uint64_t count, void (*share)(const void* context, std::uint64_t begin, std::uint64_t end),
               const void* context) {
    // The simple partitioner halves the range until no piece exceeds kGrainIterations: 100,000
    // iterations end as pieces of 781 or 782, each handed to one call of share.
    tbb::parallel_for(
        tbb::blocked_range<std::uint64_t>(0, count, kGrainIterations),
        [=](const tbb::blocked_range<std::uint64_t>& range) { share(context, range.begin(), range.end()); },
        tbb::simple_partitioner());
}

} // namespace Concurrency::detail
