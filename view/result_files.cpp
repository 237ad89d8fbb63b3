/*
 * Tells whether any result file is present and words the failure for a node or element number that
 * names nothing in Model.msh.
 */
#include "view/result_files.h"
#include "formats/file_names.h"

namespace sheet {

bool ResultsPresent(const std::string& folder) {
  for (const char* name : {kNodeResultFileName, kElementResultFileName, kElementCentreFileName,
                           kElementVolumeFileName}) {
    // One file present is enough to answer true.
    if (FileExists((folder + name).c_str())) return true;
  }
  return false;
}

void FailNotInMesh(const BinaryReader& file, std::int64_t record, const char* what,
                   std::int32_t number, std::int32_t count) {
  // With count 5 the message ends "(1 to 5)"; an empty mesh gives "(it has none)".
  const std::string range = count > 0 ? "(1 to " + std::to_string(count) + ")" : "(it has none)";
  FailResultRecord(file, record,
                   std::string(what) + " number " + std::to_string(number) + " names no " + what +
                       " of Model.msh " + range);
}

}  // namespace sheet
