// mesh_bench_runner: times sheetmesh on a Gmsh mesh of a million nodes in each
// of its four encodings against sheetprep on the Model.msh that sheetmesh
// made, runs interleaved, and prints medians of the elapsed and the CPU time,
// their ratio and sheetmesh's peak memory per Gmsh node.
//
//   mesh_bench_runner BUILD_DIR DATA_DIR [RUNS]
//
// BUILD_DIR holds sheetmesh and sheetprep; DATA_DIR holds make_gmsh_mesh's
// meshes gmsh-41a.msh, gmsh-41b.msh, gmsh-22a.msh and gmsh-22b.msh of
// NODES nodes (the first line of DATA_DIR/nodes.txt). Each run must succeed,
// or the runner stops without figures.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/timed_run.h"
namespace fs = std::filesystem;

namespace {

using sheet::bench::Measure;
using sheet::bench::Median;
using sheet::bench::RunIn;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The four regions of make_gmsh_mesh's meshes, all air.
const char* const kAnalysisSheet =
    "Gmsh mesh benchmark,,,\r\n2DIM,,,\r\n4\r\n1,AIR,1,1\r\n2,AIR,1,1\r\n3,AIR,1,1\r\n"
    "4,AIR,1,1\r\n0\r\n";
const char* const kMaterialSheet = "1\r\n1,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: mesh_bench_runner BUILD_DIR DATA_DIR [RUNS]\n", stderr);
    return 2;
  }
  const fs::path build = fs::absolute(argv[1]);
  const fs::path data = fs::absolute(argv[2]);
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const std::string mesh = (build / "sheetmesh").string();
  const std::string prep = (build / "sheetprep").string();
  long nodes = 0;
  std::ifstream(data / "nodes.txt") >> nodes;
  const fs::path work =
      fs::temp_directory_path() / ("sheet-mesh-bench-" + std::to_string(getpid()));

  std::printf("%-15s %11s %11s %11s %11s %8s %8s %12s %10s\n", "Gmsh mesh", "sheetmesh", "(CPU)",
              "sheetprep", "(CPU)", "ratio", "(CPU)", "peak memory", "per node");
  bool failed = false;
  for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
    const fs::path dir = work / encoding;
    fs::create_directories(dir);
    const std::string name = std::string("gmsh-") + encoding + ".msh";
    fs::create_symlink(data / name, dir / name);
    WriteText(dir / "Ana.csv", kAnalysisSheet);
    WriteText(dir / "Prop.csv", kMaterialSheet);
    std::vector<double> mesh_times, mesh_cpu, prep_times, prep_cpu;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
      const Measure a = RunIn(dir.string(), {mesh, name});
      const Measure b = RunIn(dir.string(), {prep});
      if (a.status != 0 || b.status != 0) {
        std::fprintf(stderr, "mesh_bench_runner: %s: sheetmesh exited %d, sheetprep %d\n",
                     name.c_str(), a.status, b.status);
        failed = true;
        break;
      }
      mesh_times.push_back(a.seconds);
      mesh_cpu.push_back(a.cpu_seconds);
      prep_times.push_back(b.seconds);
      prep_cpu.push_back(b.cpu_seconds);
      peak = std::max(peak, a.peak_kib);
    }
    if (failed) break;
    const double mesh_median = Median(mesh_times), prep_median = Median(prep_times);
    const double mesh_cpu_median = Median(mesh_cpu), prep_cpu_median = Median(prep_cpu);
    std::printf("%-15s %10.3fs %10.3fs %10.3fs %10.3fs %7.2fx %7.2fx %9.1f MB %7.1f B\n",
                name.c_str(), mesh_median, mesh_cpu_median, prep_median, prep_cpu_median,
                mesh_median / prep_median, mesh_cpu_median / prep_cpu_median,
                static_cast<double>(peak) / 1024,
                nodes > 0 ? static_cast<double>(peak) * 1024 / static_cast<double>(nodes) : 0.0);
  }
  if (!failed) {
    std::printf(
        "(medians of %d interleaved runs on %ld nodes; ratio: sheetmesh's time over "
        "sheetprep's on the Model.msh it made)\n",
        runs, nodes);
  }
  std::error_code error;
  fs::remove_all(work, error);
  return failed ? 1 : 0;
}
