// The writer of Model.bnd (its layout: formats/model_boundary.h); CR LF line
// ends, reals in the shortest form that reads back as the same double.
#pragma once

#include <string_view>

#include "common/output_file.h"
#include "formats/model_boundary.h"

namespace sheet {

// Whether `name` may stand as a curve's name in Model.bnd: not empty, no
// ',', ';', '"' or control character, no blank at either end.
bool IsBoundaryCurveName(std::string_view name);

// Writes the whole file. The names must pass IsBoundaryCurveName and the
// curves come in increasing tag order; the source's control characters are
// written as '?'.
void WriteModelBoundary(OutputFile& out, const ModelBoundary& boundary);

}  // namespace sheet
