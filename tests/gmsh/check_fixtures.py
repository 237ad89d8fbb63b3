#!/usr/bin/python3
"""sheetmesh held against Gmsh's own API, on real Gmsh output.

For each .geo file of the fixtures directory, Gmsh (through its Python API)
runs the script and saves the mesh in the four encodings that sheetmesh
reads (MSH 4.1 and 2.2, ASCII and binary), into a scratch directory. Each
saved mesh must be byte for byte the fixture checked in beside the .geo
(tools/make-gmsh-fixtures makes them). Then sheetmesh -v converts it, and:

- for a mesh it must convert: per region, the triangle and quadrilateral
  counts and the total area that sheetmesh reports equal what Gmsh's API
  gives for that physical surface group (or surface, when there are no
  physical groups); Model.msh holds exactly the nodes of those elements, in
  increasing Gmsh tag order, and the same elements, compared through the
  renumbering by their node coordinates, each turned counter-clockwise
  keeping its first node where Gmsh's goes clockwise; and the holes that
  sheetmesh -v reports are those of Gmsh's elements (a loop of edges of one
  element each, besides the outline; none but in left_out's MSH 2.2 files),
  each named by a node on its edge; and Model.bnd is written exactly when
  Gmsh's API shows physical curves or periodic curves: each physical
  curve's edges are its line elements, each directed with its element on
  its left, and each periodic pair holds Gmsh's periodic nodes and map;
- for a mesh it must refuse: sheetmesh ends with exit status 1 and the
  expected reason, and Gmsh's API shows the fault (second-order elements,
  3D elements, a surface in two physical groups, a surface in none, a
  surface in none whose elements were not saved).

  check_fixtures.py SHEETMESH FIXTURES_DIR

Run with /usr/bin/python3, where Debian's python3-gmsh is installed.
"""

import filecmp
import math
import os
import re
import subprocess
import sys
import tempfile

import gmsh

ENCODINGS = {"41a": (4.1, 0), "41b": (4.1, 1), "22a": (2.2, 0), "22b": (2.2, 1)}

# The meshes sheetmesh refuses: the reason it gives, and what Gmsh's API
# shows of the fault.
def has_higher_order():
    types = gmsh.model.mesh.getElementTypes(2)
    return any(gmsh.model.mesh.getElementProperties(t)[2] > 1 for t in types)


def has_volume_elements():
    return len(gmsh.model.mesh.getElementTypes(3)) > 0


def surface_in_two_groups():
    return any(
        len(gmsh.model.getPhysicalGroupsForEntity(2, tag)) >= 2
        for _, tag in gmsh.model.getEntities(2))


def meshed_surface_in_no_group():
    return any(
        len(gmsh.model.mesh.getElements(2, tag)[1]) > 0
        and len(gmsh.model.getPhysicalGroupsForEntity(2, tag)) == 0
        for _, tag in gmsh.model.getEntities(2))


def surface_left_out():
    surfaces = [tag for _, tag in gmsh.model.getEntities(2)]
    grouped = [tag for tag in surfaces if gmsh.model.getPhysicalGroupsForEntity(2, tag)]
    return len(grouped) > 0 and any(
        len(gmsh.model.mesh.getElements(2, tag)[1]) == 0
        and len(gmsh.model.getPhysicalGroupsForEntity(2, tag)) == 0
        for tag in surfaces)


ALL_ENCODINGS = tuple(ENCODINGS)
# name: (reason, fault shown, the encodings refused); the others convert.
REFUSED = {
    "second_order": ("of order 2: sheetmesh takes 3-node triangles", has_higher_order,
                     ALL_ENCODINGS),
    "extrusion": ("which is three-dimensional", has_volume_elements, ALL_ENCODINGS),
    "two_groups": ("are in two physical surface groups, 3 (\"iron\") and 5 (\"steel\")",
                   surface_in_two_groups, ALL_ENCODINGS),
    "ungrouped": ("is in no physical surface group", meshed_surface_in_no_group, ALL_ENCODINGS),
    # MSH 2.2 has no $Entities, so nothing shows the disk left out: its
    # files convert, and -v reports the hole.
    "left_out": ("surface 2 is in no physical surface group, while others are: Gmsh saved none "
                 "of its elements", surface_left_out, ("41a", "41b")),
}

# Gmsh writes the node pairs of $Periodic in an order that changes from run
# to run: for these the fixture is held to Gmsh's output up to $Periodic and
# in its length, and the checks run on the fixture.
PERIODIC_ORDER_VARIES = {"periodic_curves"}

# The holes of the meshes that convert: none but where named.
HOLES = {"left_out": 1}
HOLE_LINE = re.compile(r"^sheetmesh: warning: the mesh has a hole: its edge passes through "
                       r"node (\d+) at \((\S+), (\S+)\) mm; ")

TABLE_ROW = re.compile(r'^\s+(\d+)\s+(\d+)\s+(\d+)\s+(\S+)(?:\s+"(.*)")?$')


class Failures:
    def __init__(self):
        self.lines = []

    def check(self, holds, what):
        if not holds:
            self.lines.append(what)
        return holds


def make_meshes(geo, scratch):
    """Gmsh runs the .geo (which meshes itself) and saves the four encodings."""
    name = os.path.basename(geo)[:-len(".geo")]
    gmsh.initialize()  # afresh for each file: options would carry over
    try:
        gmsh.option.setNumber("General.Terminal", 0)
        gmsh.open(geo)
        paths = {}
        for encoding, (version, binary) in ENCODINGS.items():
            gmsh.option.setNumber("Mesh.MshFileVersion", version)
            gmsh.option.setNumber("Mesh.Binary", binary)
            path = os.path.join(scratch, f"{name}-{encoding}.msh")
            gmsh.write(path)
            paths[encoding] = path
        return name, paths
    finally:
        gmsh.finalize()


def read_model_msh(path, failures):
    """Model.msh as the readers take it: nodes [(x, y)], elements [(type, region, [nodes])]."""
    with open(path, "rb") as f:
        data = f.read()
    failures.check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""),
                   f"{path}: not CR LF line ends throughout")
    lines = data.decode("utf-8").split("\r\n")[:-1]
    for k in range(3):
        failures.check(len(lines[k]) <= 98, f"{path}: header line {k + 1} too long for the readers")
    elements, nodes = (int(v) for v in lines[3].split(","))
    failures.check(lines[4] == "Nodes", f"{path}: no Nodes line")
    node_list = []
    for i in range(nodes):
        fields = lines[5 + i].split(",")
        failures.check(len(fields) == 4 and int(fields[0]) == i + 1 and fields[3] == "0",
                       f"{path}: node line {i + 1} is {lines[5 + i]!r}")
        node_list.append((float(fields[1]), float(fields[2])))
    at = 5 + nodes
    failures.check(lines[at:at + 2] == ["End of nodes", "Elements"],
                   f"{path}: no End of nodes / Elements lines")
    element_list = []
    for j in range(elements):
        fields = [int(v) for v in lines[at + 2 + j].split(",")]
        count = 3 if fields[1] == 203 else 4
        failures.check(fields[0] == j + 1 and fields[1] in (203, 204)
                       and len(fields) == 4 + count and fields[-1] == 0,
                       f"{path}: element line {j + 1} is {lines[at + 2 + j]!r}")
        element_list.append((fields[1], fields[2], fields[3:3 + count]))
    failures.check(lines[at + 2 + elements:] == ["End of elements"],
                   f"{path}: not one End of elements line at the end")
    return node_list, element_list


def twice_signed_area(points):
    return sum(points[i][0] * points[(i + 1) % len(points)][1]
               - points[(i + 1) % len(points)][0] * points[i][1] for i in range(len(points)))


def find(parent, x):
    while parent.setdefault(x, x) != x:
        parent[x] = parent[parent[x]]
        x = parent[x]
    return x


def hole_edges(element_nodes, where):
    """The loops of edges of one element each, other than the outline of each
    part of the mesh: as sets of node positions. Loops are told apart by the
    nodes they join (the fixtures have no loops that touch)."""
    count = {}
    parts = {}
    for element in element_nodes:
        for k, a in enumerate(element):
            b = element[(k + 1) % len(element)]
            edge = (min(a, b), max(a, b))
            count[edge] = count.get(edge, 0) + 1
            parts[find(parts, a)] = find(parts, b)
    loops = {}
    for (a, b), n in count.items():
        if n == 1:
            loops[find(loops, a)] = find(loops, b)
    members = {}
    for node in list(loops):
        members.setdefault(find(loops, node), set()).add(node)
    # Each part's outline is its loop that reaches furthest left.
    outlines = {}
    for root, nodes in members.items():
        part = find(parts, next(iter(nodes)))
        leftmost = min(where[n][0] for n in nodes)
        if part not in outlines or leftmost < outlines[part][0]:
            outlines[part] = (leftmost, root)
    outline_roots = {root for _, root in outlines.values()}
    return [{where[n] for n in nodes} for root, nodes in members.items()
            if root not in outline_roots]


def gmsh_view(path):
    """What Gmsh's API makes of a mesh: per region its triangles, quadrilaterals
    and area, the expected Model.msh elements, the used nodes by tag, and the
    holes of the mesh."""
    gmsh.initialize()
    try:
        gmsh.option.setNumber("General.Terminal", 0)
        gmsh.open(path)
        tags, coordinates, _ = gmsh.model.mesh.getNodes()
        where = {int(t): (coordinates[3 * i], coordinates[3 * i + 1])
                 for i, t in enumerate(tags)}
        groups = [tag for _, tag in gmsh.model.getPhysicalGroups(2)]
        if groups:
            regions = {g: list(gmsh.model.getEntitiesForPhysicalGroup(2, g)) for g in groups}
        else:
            regions = {tag: [tag] for _, tag in gmsh.model.getEntities(2)}
        summary, elements, used, element_nodes = {}, [], set(), []
        for region, surfaces in regions.items():
            triangles = quadrilaterals = 0
            area = 0.0
            for surface in surfaces:
                types, _, node_tags = gmsh.model.mesh.getElements(2, surface)
                for element_type, nodes in zip(types, node_tags):
                    count = {2: 3, 3: 4}[element_type]
                    for k in range(0, len(nodes), count):
                        element = [int(n) for n in nodes[k:k + count]]
                        used.update(element)
                        element_nodes.append(element)
                        points = [where[n] for n in element]
                        twice = twice_signed_area(points)
                        if twice < 0:  # turned round, keeping the first node
                            points = [points[0]] + points[:0:-1]
                        elements.append((region, tuple(points)))
                        area += abs(twice) / 2
                        if count == 3:
                            triangles += 1
                        else:
                            quadrilaterals += 1
            if triangles or quadrilaterals:
                summary[region] = (triangles, quadrilaterals, area)
        used_nodes = [where[t] for t in sorted(used)]
        return summary, sorted(elements), used_nodes, hole_edges(element_nodes, where)
    finally:
        gmsh.finalize()


def gmsh_boundary(path):
    """Gmsh's physical curves {tag: {frozenset of two node points}} and
    periodic curve pairs {(slave, master): (affine, {(slave point, master point)})}."""
    gmsh.initialize()
    try:
        gmsh.option.setNumber("General.Terminal", 0)
        gmsh.open(path)
        tags, coordinates, _ = gmsh.model.mesh.getNodes()
        where = {int(t): (coordinates[3 * i], coordinates[3 * i + 1])
                 for i, t in enumerate(tags)}
        curves = {}
        for _, group in gmsh.model.getPhysicalGroups(1):
            edges = set()
            for curve in gmsh.model.getEntitiesForPhysicalGroup(1, group):
                types, _, node_tags = gmsh.model.mesh.getElements(1, curve)
                for element_type, nodes in zip(types, node_tags):
                    if element_type == 1:
                        edges.update(frozenset((where[int(nodes[k])], where[int(nodes[k + 1])]))
                                     for k in range(0, len(nodes), 2))
            curves[group] = edges
        periodic = {}
        for _, curve in gmsh.model.getEntities(1):
            master, nodes, masters, affine = gmsh.model.mesh.getPeriodicNodes(1, curve)
            if master != curve:
                periodic[(curve, master)] = (
                    tuple(affine), {(where[int(a)], where[int(b)]) for a, b in zip(nodes, masters)})
        return curves, periodic
    finally:
        gmsh.finalize()


def read_model_bnd(path, failures):
    """Model.bnd as (curves {tag: [(from, to)]}, pairs {(slave, master): (map, [(s, m)])})."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8").split("\r\n")[:-1]
    failures.check(lines[0].startswith("Boundary curves of "), f"{path}: line 1 is {lines[0]!r}")
    at, curves, pairs = 2, {}, {}
    for _ in range(int(lines[1].split(",")[1])):
        tag, count = (int(v) for v in lines[at].split(",")[:2])
        curves[tag] = [tuple(int(v) for v in line.split(","))
                       for line in lines[at + 1:at + 1 + count]]
        at += 1 + count
    pair_count = int(lines[at].split(",")[1])
    at += 1
    for _ in range(pair_count):
        fields = lines[at].split(",")
        count, slave, master = (int(v) for v in fields[:3])
        pairs[(slave, master)] = (tuple(float(v) for v in fields[3:]),
                                  [tuple(int(v) for v in line.split(","))
                                   for line in lines[at + 1:at + 1 + count]])
        at += 1 + count
    failures.check(lines[at:] == ["End"], f"{path}: not one End line at the end")
    return curves, pairs


def same_mesh(made, fixture, order_varies):
    if not os.path.exists(fixture):
        return False
    if not order_varies:
        return filecmp.cmp(made, fixture, shallow=False)
    with open(made, "rb") as a, open(fixture, "rb") as b:
        x, y = a.read(), b.read()
    return len(x) == len(y) and x[:x.find(b"$Periodic")] == y[:y.find(b"$Periodic")]


def check_boundary(mesh, path, nodes, elements, failures):
    curves, periodic = gmsh_boundary(mesh)
    # Gmsh's API shows no periodic nodes of a mesh read from MSH 2.2: those
    # of the same mesh in MSH 4.1, of the same encoding (the same digits of
    # the coordinates), stand for them.
    if re.search(r"-22[ab]\.msh$", mesh):
        periodic = gmsh_boundary(re.sub(r"-22([ab])\.msh$", r"-41\1.msh", mesh))[1]
    if not failures.check(os.path.exists(path) == bool(curves or periodic),
                          f"{mesh}: Model.bnd written: {os.path.exists(path)}, Gmsh shows "
                          f"{len(curves)} physical curves and {len(periodic)} periodic pairs"):
        return
    if not os.path.exists(path):
        return
    written, pairs = read_model_bnd(path, failures)
    sides = {(numbers[k], numbers[(k + 1) % len(numbers)])
             for _, _, numbers in elements for k in range(len(numbers))}
    failures.check(sorted(written) == sorted(curves),
                   f"{mesh}: Model.bnd's curves {sorted(written)}, Gmsh's {sorted(curves)}")
    for tag, edges in written.items():
        failures.check({frozenset((nodes[a - 1], nodes[b - 1])) for a, b in edges}
                       == curves.get(tag), f"{mesh}: curve {tag}'s edges are not Gmsh's lines")
        failures.check(all(edge in sides for edge in edges),
                       f"{mesh}: an edge of curve {tag} does not have its element on its left")
    failures.check(sorted(pairs) == sorted(periodic),
                   f"{mesh}: Model.bnd's periodic pairs {sorted(pairs)}, Gmsh's {sorted(periodic)}")
    for key, (mapping, ties) in pairs.items():
        if key not in periodic:
            continue
        affine, points = periodic[key]
        failures.check(mapping == (affine[0], affine[1], affine[4], affine[5], affine[3],
                                   affine[7]), f"{mesh}: the map of pair {key} is not Gmsh's")
        failures.check({(nodes[s - 1], nodes[m - 1]) for s, m in ties} == points,
                       f"{mesh}: the node pairs of pair {key} are not Gmsh's")


def check_converted(name, mesh, sheetmesh, scratch, failures):
    output = os.path.join(scratch, "Model.msh")
    boundary = os.path.join(scratch, "Model.bnd")
    if os.path.exists(boundary):
        os.remove(boundary)
    run = subprocess.run([sheetmesh, "-v", "-o", output, mesh], capture_output=True, text=True)
    if not failures.check(run.returncode == 0, f"{mesh}: sheetmesh failed: {run.stderr}"):
        return
    reported = {}
    for line in run.stderr.splitlines()[2:]:
        row = TABLE_ROW.match(line)
        if row:
            reported[int(row[1])] = (int(row[2]), int(row[3]), float(row[4]))
    summary, expected_elements, used_nodes, holes = gmsh_view(mesh)
    failures.check(sorted(reported) == sorted(summary),
                   f"{mesh}: regions {sorted(reported)}, Gmsh has {sorted(summary)}")
    for region, (triangles, quadrilaterals, area) in summary.items():
        got = reported.get(region)
        if got is None:
            continue
        failures.check(got[:2] == (triangles, quadrilaterals),
                       f"{mesh}: region {region} has {got[:2]} triangles and quadrilaterals, "
                       f"Gmsh {triangles, quadrilaterals}")
        failures.check(math.isclose(got[2], area, rel_tol=1e-12),
                       f"{mesh}: region {region} has the area {got[2]}, Gmsh {area}")
    nodes, elements = read_model_msh(output, failures)
    check_boundary(mesh, boundary, nodes, elements, failures)
    failures.check(nodes == used_nodes,
                   f"{mesh}: the nodes of Model.msh are not Gmsh's used nodes in tag order")
    converted = sorted((region, tuple(nodes[n - 1] for n in numbers))
                       for _, region, numbers in elements)
    failures.check(converted == expected_elements,
                   f"{mesh}: the elements of Model.msh differ from Gmsh's")
    for _, region, numbers in elements:
        points = [nodes[n - 1] for n in numbers]
        if not failures.check(twice_signed_area(points) > 0,
                              f"{mesh}: a clockwise element in region {region}"):
            break
    failures.check(len(holes) == HOLES.get(name, 0),
                   f"{mesh}: Gmsh's elements leave {len(holes)} holes")
    reported = [HOLE_LINE.match(line) for line in run.stderr.splitlines()
                if "the mesh has a hole" in line]
    failures.check(len(reported) == len(holes) and all(reported),
                   f"{mesh}: sheetmesh reports {len(reported)} holes, Gmsh's elements leave "
                   f"{len(holes)}: {run.stderr}")
    for hole in filter(None, reported):
        number, x, y = int(hole[1]), float(hole[2]), float(hole[3])
        failures.check(1 <= number <= len(nodes) and nodes[number - 1] == (x, y)
                       and any((x, y) in edge for edge in holes),
                       f"{mesh}: node {number} at ({x}, {y}) is on the edge of no hole")


def refused(name, encoding):
    return name in REFUSED and encoding in REFUSED[name][2]


def check_refused(name, mesh, sheetmesh, scratch, failures):
    reason, fault_shown, _ = REFUSED[name]
    output = os.path.join(scratch, "refused-" + os.path.basename(mesh))
    run = subprocess.run([sheetmesh, "-v", "-o", output, mesh], capture_output=True, text=True)
    failures.check(run.returncode == 1 and reason in run.stderr,
                   f"{mesh}: expected exit status 1 and '{reason}', "
                   f"found {run.returncode}: {run.stderr}")
    failures.check(not os.path.exists(output), f"{mesh}: a refused mesh left {output}")
    gmsh.initialize()
    try:
        gmsh.option.setNumber("General.Terminal", 0)
        gmsh.open(mesh)
        failures.check(fault_shown(), f"{mesh}: Gmsh's API does not show the fault")
    finally:
        gmsh.finalize()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_fixtures.py SHEETMESH FIXTURES_DIR")
    sheetmesh, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = Failures()
    geos = sorted(f for f in os.listdir(fixtures) if f.endswith(".geo"))
    with tempfile.TemporaryDirectory(prefix="sheetmesh-gmsh-") as scratch:
        for geo in geos:
            name, paths = make_meshes(os.path.join(fixtures, geo), scratch)
            for encoding, path in paths.items():
                fixture = os.path.join(fixtures, os.path.basename(path))
                order_varies = name in PERIODIC_ORDER_VARIES
                failures.check(same_mesh(path, fixture, order_varies),
                               f"{fixture}: not what Gmsh makes of {geo} "
                               "(tools/make-gmsh-fixtures makes it again)")
                if order_varies:
                    path = fixture
                before = len(failures.lines)
                if refused(name, encoding):
                    check_refused(name, path, sheetmesh, scratch, failures)
                else:
                    check_converted(name, path, sheetmesh, scratch, failures)
                outcome = "ok" if len(failures.lines) == before else "FAILED"
                verdict = "refused" if refused(name, encoding) else "converted"
                print(f"{name}-{encoding}: {verdict}, {outcome}")
    for line in failures.lines:
        print(line, file=sys.stderr)
    print(f"{len(geos)} .geo files, {4 * len(geos)} meshes, {len(failures.lines)} failures")
    sys.exit(1 if failures.lines else 0)


if __name__ == "__main__":
    main()
