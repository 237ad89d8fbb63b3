// The reader of Model.bnd (its layout: formats/model_boundary.h), for
// sheetsolve and the tests. It reads the whole file into a ModelBoundary,
// node numbers as the file has them: Model.msh's positions, from 1.
//
// Every fault ends the run (FatalExit) at its line and column:
//   Model.bnd:4:3: expected the to node of edge 1 of curve 1 (1 to 12), found "99"
// A line holds exactly its fields; counts are believed only as far as the
// lines that follow bear them out, so a large count reserves nothing.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_reader.h"
#include "formats/model_boundary.h"

namespace sheet {

// Reads `file` to its end; node numbers must lie in 1..node_count, the nodes
// of the Model.msh beside it.
ModelBoundary ReadModelBoundary(TextReader& file, std::uint32_t node_count);

// Opens the file `name`, reads it and closes it.
ModelBoundary ReadModelBoundaryFile(const std::string& name, std::uint32_t node_count);

}  // namespace sheet
