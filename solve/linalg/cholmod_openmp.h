// CHOLMOD's OpenMP regions, run on the calling thread.
//
// CHOLMOD as Debian builds it runs each update of one supernode by another
// as an OpenMP parallel region of a fixed number of threads (4, set at its
// build; SuiteSparse 5 has no setting for it at run time). On a 2D mesh those
// updates are short scatters, a great many of them in a factorisation: each
// region's start and end (thread wake-ups, a barrier's system call even on
// one thread) cost more than the scatter, and more threads than the
// processor has cores slow it further. So sheetsolve runs them on the calling
// thread, as OpenMP defines a region of one thread; the loops in them ask
// the runtime for their thread's number and the team's size (0 and 1 outside
// a team), and each writes its own columns, so the factor is the same to the
// bit either way.
//
// It does so by defining libgomp's entry point, GOMP_parallel, which the
// dynamic linker finds in the program before libgomp. The definition acts
// only on calls from CHOLMOD's own code and only where the runtime behind it
// is libgomp; every other call goes on to the runtime as it would have. The
// BLAS under CHOLMOD keeps its own threads.
#pragma once

#include <cstdint>

namespace sheet {

// Finds CHOLMOD's code and the runtime's entry point, once; the CHOLMOD
// backend calls it before its first factorisation.
void FindCholmodRegions();

// Whether CHOLMOD's regions run on the calling thread (the default) or go to
// the runtime's threads; for the tests that the factor is the same.
void KeepCholmodRegionsOnCallingThread(bool keep);

// How many of CHOLMOD's regions ran on the calling thread so far: 0 where
// the runtime is not libgomp, or CHOLMOD was built without OpenMP.
std::uint64_t CholmodRegionsKept();

}  // namespace sheet
