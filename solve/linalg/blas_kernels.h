// The dense kernels under CHOLMOD's supernodal factorisation are the BLAS's,
// and Debian's OpenBLAS picks them by the processor's model number as it
// loads. A processor newer than it knows gets its oldest x86-64 kernels
// (Prescott, SSE3), which take the factorisations of a large model half as
// long again as its own (README.md, Performance). OpenBLAS takes another
// choice only from OPENBLAS_CORETYPE, read as it loads, before main: so,
// seeing that fallback on a processor with AVX2 and FMA, or AVX-512,
// sheetsolve starts itself again, once, with the kernels those features
// name. Nothing happens where the BLAS is not OpenBLAS, where
// OPENBLAS_CORETYPE is already set, or off Linux on x86-64.
#pragma once

namespace sheet {

// Call first in main, with main's argv; returns only when not restarted.
void RestartOnFittingBlasKernels(char** argv);

}  // namespace sheet
