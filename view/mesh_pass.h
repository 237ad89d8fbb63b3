// One pass over Model.msh, front to back, with the reading steps of every
// program: the header and counts, the node block, the element block. What
// sheetview adds is a check that each element's nodes are nodes of the mesh,
// since a picture and a VTK file draw them: a node number below 1 or above
// the node count ends the run.
// At a point of a sweep (view/mesh_motion.h) the nodes come where the moving
// part has turned them, and the band's elements are passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/text_reader.h"
#include "formats/model_msh_reader.h"
#include "view/mesh_motion.h"

namespace sheet {

class MeshPass {
 public:
  // Opens Model.msh and reads up to the counts; FatalExit on failure.
  // `motion`, when given, outlives the pass.
  explicit MeshPass(const MeshMotion* motion = nullptr);

  const MeshCounts& counts() const { return counts_; }
  // The counts as block sizes: a count below zero reads an empty block.
  std::int64_t node_count() const { return counts_.node_count > 0 ? counts_.node_count : 0; }
  std::int64_t element_count() const {
    return counts_.element_count > 0 ? counts_.element_count : 0;
  }

  // Reads the node block, calling take(index, node) with the node's position
  // from 0.
  template <typename Take>
  void ForEachNode(Take&& take) {
    ReadMeshNodeBlockStart(mesh_, line_);
    for (std::int64_t i = 0; i < node_count(); ++i) {
      const MeshNode node = ReadMeshNode(mesh_, i + 1);
      take(i, motion_ != nullptr ? motion_->Place(i, node) : node);
    }
  }

  // Reads the element block (after the node block), calling take(index,
  // element) with the element's position from 0 for each element drawn.
  template <typename Take>
  void ForEachElement(Take&& take) {
    ReadMeshElementBlockStart(mesh_, line_);
    for (std::int64_t j = 0; j < element_count(); ++j) {
      const MeshElement element = ReadMeshElementHead(mesh_, j + 1);
      RequireMeshNodes(element, j + 1);
      ReadMeshElementTail(mesh_, j + 1);
      if (motion_ == nullptr || motion_->Drawn(element)) take(j, element);
    }
  }

 private:
  void RequireMeshNodes(const MeshElement& element, std::int64_t position) {
    for (int k = 0; k < element.node_count; ++k) {
      if (element.nodes[k] < 1 || element.nodes[k] > counts_.node_count) [[unlikely]]
        FailNodeNumber(element, position, k);
    }
  }
  [[noreturn]] void FailNodeNumber(const MeshElement& element, std::int64_t position, int k);

  const MeshMotion* motion_;
  TextReader mesh_;
  LineBuffer line_;
  MeshCounts counts_;
};

}  // namespace sheet
