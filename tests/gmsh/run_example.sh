#!/bin/sh
# The steps of examples/gmsh as the README shows them, in a scratch
# directory: Gmsh meshes the device, sheetmesh converts the mesh, sheetprep
# writes the solver's files from it, sheetsolve solves them and sheetpost
# reads the results.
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
