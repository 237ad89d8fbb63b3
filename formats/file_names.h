// The fixed names of every file the programs read and write, all in the
// working directory, and the orders in which the programs take them. Every
// stage, test, fuzz target and tool names its files from here.
#pragma once

#include <array>

namespace sheet {

// The model, sheetprep's inputs. sheetpost reads two of them again: the
// title line of Ana.csv and the counts line of Model.msh; sheetview reads
// both of those files whole, and sheetmesh writes Model.msh.
inline constexpr const char* kAnalysisSheetName = "Ana.csv";
inline constexpr const char* kMaterialSheetName = "Prop.csv";
inline constexpr const char* kMeshFileName = "Model.msh";
// Beside Model.msh, when the Gmsh mesh has physical or periodic curves,
// sheetmesh writes their edges and node pairs (the same name with ".bnd");
// with --sheet it writes a starting boundary sheet beside Ana.csv.
inline constexpr const char* kBoundaryFileExtension = ".bnd";
inline constexpr const char* kBoundarySheetName = "Bnd.csv";
// The named curves beside Model.msh, which sheetsolve reads with Bnd.csv.
inline constexpr const char* kModelBoundaryName = "Model.bnd";
// A machine's moving part, air-gap band, magnet patterns and windings, which
// sheetsolve reads when it is there; a sweep table names its own file, and
// its results go to the results table and, on request, a folder of fields.
inline constexpr const char* kMachineSheetName = "Machine.csv";
inline constexpr const char* kSweepResultsName = "Model_sweep.csv";
inline constexpr const char* kSweepFieldsFolder = "Model_sweep";
inline constexpr std::array<const char*, 3> kModelFileNames = {kAnalysisSheetName,
                                                               kMaterialSheetName, kMeshFileName};

// The solver's input files, which sheetprep writes, in the order it writes
// them: the first five by stage 2, then one each by stages 3 to 8, but two by
// stages 5 and 6 (nodes, then elements).
inline constexpr const char* kDimensionDataName = "t-dimension-data.txt";
inline constexpr const char* kCurrentDataName = "ch-curr-data.txt";
inline constexpr const char* kBelmDataName = "g-belm-data.txt";
inline constexpr const char* kCelmDataName = "g-celm-data.txt";
inline constexpr const char* kLcsDataName = "t-lcs-data.txt";
inline constexpr const char* kBhTableName = "bh-table-data.txt";
inline constexpr const char* kControlDataName = "t-cntl-data.txt";
inline constexpr const char* kNodeDataName = "t-node-data.txt";
inline constexpr const char* kElementDataName = "t-felm-data.txt";
inline constexpr const char* kPropertyTableName = "t-prop-data.txt";
inline constexpr const char* kFixedPointName = "t-fixc-data.txt";
inline constexpr std::array<const char*, 11> kSolverInputNames = {
    kDimensionDataName, kCurrentDataName,   kBelmDataName,    kCelmDataName,
    kLcsDataName,       kBhTableName,       kControlDataName, kNodeDataName,
    kElementDataName,   kPropertyTableName, kFixedPointName};

// The solver's binary result files, which sheetpost and sheetview read, in
// the order they open them (the last three together).
inline constexpr const char* kNodeResultFileName = "at-nresl-struct.tmp";
inline constexpr const char* kElementResultFileName = "at-eresl-struct.tmp";
inline constexpr const char* kElementCentreFileName = "t-felm-cntr.tmp";
inline constexpr const char* kElementVolumeFileName = "t-felm-vole.tmp";
inline constexpr std::array<const char*, 4> kResultFileNames = {
    kNodeResultFileName, kElementResultFileName, kElementCentreFileName, kElementVolumeFileName};

// sheetsolve's summary of a solve, per region, per group of regions and in
// all: a table for a spreadsheet, replaced with the four result files.
inline constexpr const char* kSummaryFileName = "Model_summary.csv";

// What sheetpost and sheetview read, in this order: Ana.csv, Model.msh and
// the four result files.
inline constexpr std::array<const char*, 6> kPostInputNames = {
    kAnalysisSheetName,     kMeshFileName,          kNodeResultFileName,
    kElementResultFileName, kElementCentreFileName, kElementVolumeFileName};

// sheetpost's one output, for the viewer.
inline constexpr const char* kPostFileName = "Model_post.pst";

}  // namespace sheet
