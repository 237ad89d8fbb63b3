// Records that must not compile. The build compiles this file once per case,
// with REFUSED set to the case, and expects the compiler to stop with that
// case's message (tests/CMakeLists.txt); REFUSED=0 is a record that compiles.
#include <string>

#include "common/output_file.h"
#include "common/record_template.h"

void WriteOne(sheet::OutputFile& out) {
  using sheet::WriteRecord;
#if REFUSED == 0
  WriteRecord<"%5d % 1.5E %1.1lf %s\n">(out, 5, 1.0, 2.0, std::string("text"));
#elif REFUSED == 1
  WriteRecord<"%5d 50%">(out, 5);
#elif REFUSED == 2
  WriteRecord<"%05d\n">(out, 5);
#elif REFUSED == 3
  WriteRecord<"%x\n">(out, 5);
#elif REFUSED == 4
  WriteRecord<"%E\n">(out, 1.0);
#elif REFUSED == 5
  WriteRecord<"%5s\n">(out, "text");
#elif REFUSED == 6
  WriteRecord<"%1.81E\n">(out, 1.0);
#elif REFUSED == 7
  WriteRecord<"%d %d\n">(out, 5);
#elif REFUSED == 8
  WriteRecord<"%d\n">(out, 1.0);
#endif
}
