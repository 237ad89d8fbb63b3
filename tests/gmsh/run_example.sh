#!/bin/sh
# The steps of examples/gmsh as the README shows them, in a scratch
# directory: Gmsh meshes the device, sheetmesh converts the mesh, sheetprep
# writes the solver's files from it, sheetsolve solves them and sheetpost
# reads the results. Then sheetmesh --sheet, which leaves the example's
# Ana.csv as it is and, in a directory without one, writes the starting
# Ana.csv that the README shows for the device.
#
#   run_example.sh SHEETMESH SHEETPREP EXAMPLE_DIR
set -eu
sheetmesh=$1
sheetprep=$2
example=$3
sheetsolve=$4
sheetpost=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$example/device.geo" "$example/Ana.csv" "$example/Prop.csv" "$scratch/"
cd "$scratch"
gmsh -2 device.geo >/dev/null
"$sheetmesh" -v device.msh
"$sheetprep" -v
"$sheetsolve" -v
"$sheetpost" -v
for file in t-cntl-data.txt t-node-data.txt t-felm-data.txt t-prop-data.txt t-fixc-data.txt \
    at-nresl-struct.tmp at-eresl-struct.tmp t-felm-cntr.tmp t-felm-vole.tmp Model_post.pst; do
  [ -s "$file" ] || { echo "run_example.sh: no $file" >&2; exit 1; }
done

"$sheetmesh" --sheet device.msh 2>said
[ "$(cat said)" = "sheetmesh: Ana.csv exists: left as it is" ] ||
  { echo "run_example.sh: --sheet said: $(cat said)" >&2; exit 1; }
cmp Ana.csv "$example/Ana.csv"
mkdir fresh
"$sheetmesh" -C fresh --sheet ../device.msh
printf '%s\r\n' "Gmsh mesh device.msh" 2DIM 5 1,air,1,1 2,core,2,2 3,armature,3,3 4,COIL,4,4 \
  5,COIL,5,5 2 1,1,0 2,1,0 >expected.csv
cmp fresh/Ana.csv expected.csv
