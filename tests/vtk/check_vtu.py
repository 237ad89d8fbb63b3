#!/usr/bin/python3
"""Model.vtu read back with VTK's own reader (vtkXMLUnstructuredGridReader).

Runs sheetview on the example model in scratch directories, first without
results, then with a part of the example's results in a shuffled order, and
checks what VTK reads against Model.msh, Ana.csv and the result description
given to make_results: counts, cell types, every point (in metres: the
mesh's millimetres divided by 1000) and every cell's points, the region,
kind and material of every cell, the field data (units, title, kinds, region
names), and every result array value for value (NaN where no result was
given).

    check_vtu.py SHEETVIEW MAKE_RESULTS EXAMPLE_DIR
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

import vtk

SHEETVIEW, MAKE_RESULTS, EXAMPLE = (os.path.abspath(a) for a in sys.argv[1:4])
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read_mesh(path):
    """Model.msh as the programs read it: nodes by position, elements with
    their type, region and node numbers."""
    lines = open(path, newline="").read().replace("\r\n", "\n").split("\n")
    element_count, node_count = (int(v) for v in lines[3].split(","))
    nodes = []
    for line in lines[5:5 + node_count]:
        fields = line.split(",")
        nodes.append((float(fields[1]), float(fields[2])))
    elements = []
    start = 5 + node_count + 2
    for line in lines[start:start + element_count]:
        fields = [int(v) for v in line.split(",")]
        count = 4 if fields[1] == 204 else 3
        elements.append((fields[1], fields[2], fields[3:3 + count]))
    return nodes, elements


def read_rows(path):
    """The kind code, first material and name of each region row of Ana.csv
    (this example's rows are plain: number, kind, materials, and magnet
    values on PMAG rows)."""
    lines = open(path, newline="").read().replace("\r\n", "\n").split("\n")
    codes = {"COIL": 1, "PMAG": 2, "HYST": 3}
    rows = int(lines[2].split(",")[0])
    fields = [line.split(",") for line in lines[3:3 + rows]]
    return [(codes.get(f[1], 0), int(f[2]), f[1]) for f in fields]


def run_sheetview(directory):
    run = subprocess.run([SHEETVIEW, "-v", "--no-picture"], cwd=directory,
                         capture_output=True, text=True)
    check(run.returncode == 0, "sheetview failed: " + run.stderr)


def read_vtu(path):
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    errors = vtk.vtkStringOutputWindow()
    vtk.vtkOutputWindow.SetInstance(errors)
    reader.Update()
    check("ERROR" not in errors.GetOutput(), "VTK reports: " + errors.GetOutput())
    return reader.GetOutput()


def values(array):
    return [array.GetValue(k) for k in range(array.GetNumberOfValues())]


def same(a, b):
    return (math.isnan(a) and math.isnan(b)) or a == b


def check_mesh(grid, nodes, elements, rows):
    check(grid.GetNumberOfPoints() == len(nodes), "point count")
    check(grid.GetNumberOfCells() == len(elements), "cell count")
    for k, (x, y) in enumerate(nodes):
        metres = (x / 1000.0, y / 1000.0, 0.0)
        if grid.GetPoint(k) != metres:
            check(False, "point %d is %s, not %s" % (k + 1, grid.GetPoint(k), metres))
            break
    regions = grid.GetCellData().GetArray("region")
    kind = grid.GetCellData().GetArray("kind")
    material = grid.GetCellData().GetArray("material")
    check(regions is not None and kind is not None and material is not None,
          "region, kind and material arrays")
    for j, (element_type, region, points) in enumerate(elements):
        cell = grid.GetCell(j)
        expected_type = vtk.VTK_QUAD if element_type == 204 else vtk.VTK_TRIANGLE
        ids = [cell.GetPointId(k) for k in range(cell.GetNumberOfPoints())]
        expected_kind, expected_material, _ = (
            rows[region - 1] if 1 <= region <= len(rows) else (-1, -1, ""))
        if (grid.GetCellType(j) != expected_type or ids != [p - 1 for p in points]
                or regions.GetValue(j) != region or kind.GetValue(j) != expected_kind
                or material.GetValue(j) != expected_material):
            check(False, "cell %d: type %d, points %s, region %d, kind %d, material %d" %
                  (j + 1, grid.GetCellType(j), ids, regions.GetValue(j), kind.GetValue(j),
                   material.GetValue(j)))
            break
    fields = grid.GetFieldData()
    check(fields.GetAbstractArray("title").GetValue(0) ==
          "C-core actuator with magnet and coil", "title")
    check(values(fields.GetArray("kind codes")) == [-1, 0, 1, 2, 3], "kind codes")
    names = fields.GetAbstractArray("kind names")
    check([names.GetValue(k) for k in range(5)] ==
          ["no row in Ana.csv", "ordinary", "COIL", "PMAG", "HYST"], "kind names")
    check(strings(fields.GetAbstractArray("units")) ==
          ["length m", "B T", "potential Wb/m (planar) or Wb (axisymmetric)", "volume m3"],
          "units")
    check(strings(fields.GetAbstractArray("region names")) == [name for _, _, name in rows],
          "region names")


def strings(array):
    if array is None:
        return None
    return [array.GetValue(k) for k in range(array.GetNumberOfValues())]


def split_results(path):
    """The example's result description as node values, and element records
    with the centre and volume at the same position."""
    node_values, vectors, centres, volumes = [], [], [], []
    for line in open(path):
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        if fields[0] == "node" and fields[1] != "0":
            node_values.append((int(fields[1]), fields[2]))
        elif fields[0] == "element" and fields[1] != "0":
            vectors.append((int(fields[1]), fields[2:5]))
        elif fields[0] == "centre":
            centres.append(fields[2:5])
        elif fields[0] == "volume":
            volumes.append(fields[2])
    return node_values, list(zip(vectors, centres, volumes))


def check_results(grid, node_count, element_count, node_values, element_records):
    point_data = grid.GetPointData()
    cell_data = grid.GetCellData()
    expected_potential = [math.nan] * node_count
    for number, value in node_values:
        expected_potential[number - 1] = float(value)
    expected_b = [(math.nan,) * 3] * element_count
    expected_magnitude = [math.nan] * element_count
    expected_volume = [math.nan] * element_count
    for (number, vector), _, volume in element_records:
        x, y, z = (float(v) for v in vector)
        expected_b[number - 1] = (x, y, z)
        expected_magnitude[number - 1] = math.sqrt((x * x + y * y) + z * z)
        expected_volume[number - 1] = float(volume)
    potential = values(point_data.GetArray("potential"))
    check(len(potential) == node_count and
          all(same(a, b) for a, b in zip(potential, expected_potential)), "potential")
    b = cell_data.GetArray("B")
    check(b.GetNumberOfComponents() == 3, "B has three components")
    check(all(all(same(a, e) for a, e in zip(b.GetTuple3(j), expected_b[j]))
              for j in range(element_count)), "B")
    for name, expected in (("B magnitude", expected_magnitude), ("volume", expected_volume)):
        got = values(cell_data.GetArray(name))
        check(len(got) == element_count and all(same(a, e) for a, e in zip(got, expected)), name)


def main():
    nodes, elements = read_mesh(os.path.join(EXAMPLE, "Model.msh"))
    rows = read_rows(os.path.join(EXAMPLE, "Ana.csv"))
    with tempfile.TemporaryDirectory() as scratch:
        for name in ("Ana.csv", "Prop.csv", "Model.msh"):
            shutil.copy(os.path.join(EXAMPLE, name), scratch)

        run_sheetview(scratch)
        grid = read_vtu(os.path.join(scratch, "Model.vtu"))
        check_mesh(grid, nodes, elements, rows)
        check(grid.GetPointData().GetArray("potential") is None, "no results, no potential")

        # Every fifth node and every seventh element without a result; the
        # rest in a shuffled order (the element records with their centre
        # and volume, which go by position), one node given twice.
        node_values, element_records = split_results(os.path.join(EXAMPLE, "results.txt"))
        node_values = [v for k, v in enumerate(node_values) if k % 5 != 2]
        element_records = [r for k, r in enumerate(element_records) if k % 7 != 3]
        shuffle = random.Random(15)
        shuffle.shuffle(node_values)
        middle = element_records[100:600]
        shuffle.shuffle(middle)
        element_records[100:600] = middle
        node_values.append((node_values[0][0], "-1.5e-3"))  # the last one given wins
        description = ["node %d %s" % v for v in node_values] + ["node 0"]
        for (number, vector), centre, volume in element_records:
            description.append("element %d %s" % (number, " ".join(vector)))
            description.append("centre %d %s" % (number, " ".join(centre)))
            description.append("volume %d %s" % (number, volume))
        description.append("element 0")
        subprocess.run([MAKE_RESULTS], cwd=scratch, input="\n".join(description) + "\n",
                       text=True, check=True)
        run_sheetview(scratch)
        grid = read_vtu(os.path.join(scratch, "Model.vtu"))
        check_mesh(grid, nodes, elements, rows)
        check_results(grid, len(nodes), len(elements), node_values, element_records)

    for failure in failures:
        print("FAILED:", failure)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
