#!/usr/bin/python3
"""sheetview --series read back with VTK's own reader.

Meshes a magnet that turns in an air-gap band (tests/machine/magnet_in_band.geo)
with Gmsh, sweeps its angle with sheetsolve --sweep --fields, runs sheetview
--series, and checks Model_sweep.pvd (the VTK collection) and every point's
Model.vtu that it lists against Model.msh: each DataSet's time is its point's
angle and its file is Model_sweep/NNNN/Model.vtu; VTK reads every file; the
moving part's nodes (those of the magnet's and its disc's elements) stand
turned by the point's angle about the origin, the others where Model.msh has
them; the band's elements are left out and every other element is a cell of
its nodes; every point has a potential and every cell a finite B.

    check_sweep_series.py SHEETMESH SHEETPREP SHEETSOLVE SHEETVIEW GEO
"""
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import vtk

SHEETMESH, SHEETPREP, SHEETSOLVE, SHEETVIEW, GEO = (os.path.abspath(a) for a in sys.argv[1:6])
ANGLES = [0.0, 30.0, 90.0, -137.5]
MOVING = {1, 2}
BAND = 3
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


SHEETS = {
    "Ana.csv": "magnet in band\n2DIM\n4\n1,PMAG,1,1,0.0,1.0,0\n2,region 2,2,2\n"
               "3,region 3,3,3\n4,region 4,4,4\n0\n",
    "Prop.csv": "4\n1,magnet 1,2,magnet,\n1,-795774.7154594767,0.0\n2,0.0,10000.0\n"
                + "".join("%d,material %d,2,linear,\n1,0.0,0.0\n2,795774.7154594767,1.0\n"
                          % (k, k) for k in (2, 3, 4)),
    "Bnd.csv": "Curve,Condition,Values\nrim,prescribed,0,-0.5,0\n",
    "Machine.csv": "what,values\nband,3\nmoving,1,2\n",
    "Sweep.csv": "angle\n" + "".join("%g\n" % a for a in ANGLES),
}


def run(directory, *command):
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s failed: %s%s" % (command[0], done.stdout, done.stderr))


def read_mesh(path):
    """Model.msh: node positions, and elements as (region, node numbers)."""
    lines = open(path, newline="").read().replace("\r\n", "\n").split("\n")
    element_count, node_count = (int(v) for v in lines[3].split(","))
    nodes = [tuple(float(v) for v in line.split(",")[1:3])
             for line in lines[5:5 + node_count]]
    start = lines.index("Elements") + 1
    elements = []
    for line in lines[start:start + element_count]:
        fields = line.split(",")
        count = 3 if fields[1] == "203" else 4
        elements.append((int(fields[2]), [int(v) for v in fields[3:3 + count]]))
    return nodes, elements


def read_vtu(path):
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    errors = vtk.vtkStringOutputWindow()
    vtk.vtkOutputWindow.SetInstance(errors)
    reader.Update()
    check("ERROR" not in errors.GetOutput(), path + ": VTK reports: " + errors.GetOutput())
    return reader.GetOutput()


def check_point(path, grid, angle, nodes, elements):
    moving = set()
    for region, points in elements:
        if region in MOVING:
            moving.update(points)
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    check(grid.GetNumberOfPoints() == len(nodes), path + ": point count")
    worst = 0.0
    for k, (x, y) in enumerate(nodes):
        if k + 1 in moving:
            x, y = c * x - s * y, s * x + c * y
        got = grid.GetPoint(k)
        worst = max(worst, abs(got[0] - x / 1000), abs(got[1] - y / 1000), abs(got[2]))
    check(worst < 1e-12, "%s: a point stands %g m from where it should" % (path, worst))

    kept = [(region, points) for region, points in elements if region != BAND]
    check(len(kept) < len(elements), "the mesh has a band")
    check(grid.GetNumberOfCells() == len(kept), path + ": cell count")
    regions = grid.GetCellData().GetArray("region")
    b = grid.GetCellData().GetArray("B")
    for j, (region, points) in enumerate(kept[:grid.GetNumberOfCells()]):
        ids = grid.GetCell(j).GetPointIds()
        cell = [ids.GetId(i) + 1 for i in range(ids.GetNumberOfIds())]
        if cell != points or regions.GetValue(j) != region:
            check(False, "%s: cell %d is %s of region %d, not %s of region %d"
                  % (path, j, cell, regions.GetValue(j), points, region))
            break
        if not all(math.isfinite(v) for v in b.GetTuple3(j)):
            check(False, "%s: cell %d has no B" % (path, j))
            break
    potential = grid.GetPointData().GetArray("potential")
    check(potential is not None and all(math.isfinite(potential.GetValue(k))
                                        for k in range(potential.GetNumberOfValues())),
          path + ": a potential at every point")


def main():
    with tempfile.TemporaryDirectory() as scratch:
        for name, text in SHEETS.items():
            with open(os.path.join(scratch, name), "w", newline="") as sheet:
                sheet.write(text.replace("\n", "\r\n"))
        run(scratch, "gmsh", "-2", "-format", "msh22", "-setnumber", "h", "2", "-setnumber",
            "h_band", "1.5", GEO, "-o", "band.msh")
        run(scratch, SHEETMESH, "band.msh")
        run(scratch, SHEETPREP)
        run(scratch, SHEETSOLVE, "--sweep", "Sweep.csv", "--fields")
        run(scratch, SHEETVIEW, "--series")

        nodes, elements = read_mesh(os.path.join(scratch, "Model.msh"))
        collection = ElementTree.parse(os.path.join(scratch, "Model_sweep.pvd")).getroot()
        check(collection.get("type") == "Collection", "a VTK collection")
        datasets = collection.findall("./Collection/DataSet")
        check([float(d.get("timestep")) for d in datasets] == ANGLES, "the times are the angles")
        check([d.get("file") for d in datasets]
              == ["Model_sweep/%04d/Model.vtu" % (k + 1) for k in range(len(ANGLES))],
              "the points' files")
        for dataset, angle in zip(datasets, ANGLES):
            path = os.path.join(scratch, dataset.get("file"))
            check_point(dataset.get("file"), read_vtu(path), angle, nodes, elements)

    for failure in failures:
        print("FAILED:", failure)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
