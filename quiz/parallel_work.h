// Work split into numbered parts run on threads: each part's result is what one thread alone would make,
// so the outcome does not depend on the number of threads. Each part is told the worker that runs it (from
// 0 to threads - 1), so that a worker keeps its own storage from part to part.
#pragma once

#include <cstddef>
#include <functional>

namespace marvent {

// The cores this process may run on (its affinity), at least 1.
unsigned usableCores();

// work(worker, part) for the parts below `parts` on up to `threads` threads (this one among them), until
// one returns false: false then, and no further part is begun.
bool everyPart(std::size_t parts, unsigned threads, const std::function<bool(unsigned, std::size_t)>& work);

// work(worker, part) for the parts below `parts` on `threads` threads, and take(part) on this thread in
// the parts' order as each is done, with no more than `ahead` parts done or begun beyond those taken (so
// that what they make is bounded). When take returns false, no further part is begun nor taken. With one
// thread, the parts are made here, each just before it is taken.
void partsInOrder(std::size_t parts, unsigned threads, std::size_t ahead,
                  const std::function<void(unsigned, std::size_t)>& work,
                  const std::function<bool(std::size_t)>& take);

}  // namespace marvent
