// The pattern of the Newton system's matrix: an entry for each pair of
// unknowns whose nodes share an element, as the upper triangle
// (linalg/symmetric_pattern.h), in the numbering's order, before any
// renumbering. Nodes tied to one unknown give it the neighbours of all. The
// nodes of `coupled` (an air-gap element's, solve/air_gap.h) are each other's
// neighbours too.
#pragma once

#include <span>

#include "fem/node_elements.h"
#include "fem/planar_mesh.h"
#include "solve/linalg/symmetric_pattern.h"
#include "solve/unknown_numbering.h"

namespace sheet {

SymmetricPattern BuildSparsityPattern(std::span<const PlaneElement> elements,
                                      const NodeElements& node_elements,
                                      const UnknownNumbering& numbering,
                                      std::span<const std::int32_t> coupled = {});

}  // namespace sheet
