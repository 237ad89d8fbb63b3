// Stages 5 and 6: the rest of the first pass over Model.msh. The node block
// becomes t-node-data.txt and the element block t-felm-data.txt, record by
// record as the mesh is read; nothing of the mesh is kept but the bounding box
// of the nodes, whose centre the fixed point stage needs.
#pragma once

#include "common/line_buffer.h"
#include "common/output_target.h"
#include "formats/file_names.h"
#include "prep/run_state.h"

namespace sheet {

// Continues Model.msh as the control data stage left it, writing
// t-node-data.txt and t-felm-data.txt of the working directory as below.
ModelCentre WriteNodeAndElementFiles(OpenMesh& mesh, LineBuffer& line);

// Opens `node_file`, writes the node records as it reads the node block, and
// closes it; then opens `element_file`, writes the element records as it
// reads the element block, closes the mesh and then `element_file`. Returns
// the centre of the nodes' bounding box in the mesh's own unit; with no node
// the centre is 0, 0 and means nothing. FatalExit on any failure, with the
// records read before it written.
ModelCentre WriteNodeAndElementFiles(OpenMesh& mesh, const OutputTarget& node_file,
                                     const OutputTarget& element_file, LineBuffer& line);

}  // namespace sheet
