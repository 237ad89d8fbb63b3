// Work split into a fixed number of parts, run on the processor's threads.
//
// The number of parts is the caller's (so that what the parts compute, and
// the order in which their sums are combined, is the same on every machine);
// the threads are the machine's: at most one a part, the calling thread one
// of them. The parts must write disjoint data, and must not end the program.
#pragma once

#include <functional>

namespace sheet {

// Calls body(part) once for each part in 0..count-1 and returns when all
// calls have returned.
void ForEachPart(int count, const std::function<void(int)>& body);

}  // namespace sheet
