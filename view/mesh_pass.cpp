/*
 * Opening the pass reads Model.msh up to its counts, leaving the reader at the node block. A
 * failed node check ends the run with a message that names the valid range.
 */
#include "view/mesh_pass.h"

#include "common/expect.h"
#include "formats/file_names.h"

namespace sheet {

MeshPass::MeshPass(const MeshMotion* motion)
    : motion_(motion), mesh_(OpenInput(kMeshFileName), kMeshFileName) {
  counts_ = ReadMeshCounts(mesh_, line_);
}

void MeshPass::FailNodeNumber(const MeshElement& element, std::int64_t position, int k) {
  // With a node count of 0 or below there is no range to name, so the message says the mesh has
  // none.
  const std::string nodes = counts_.node_count > 0
                                ? "the mesh has nodes 1 to " + std::to_string(counts_.node_count)
                                : "the mesh has no nodes";
  FailAt(mesh_, "node " + std::to_string(k + 1) + " of element " + std::to_string(position) +
                    " is " + std::to_string(element.nodes[k]) + "; " + nodes);
}

}  // namespace sheet
