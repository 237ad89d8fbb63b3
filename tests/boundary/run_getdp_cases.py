#!/usr/bin/python3
"""The boundary conditions' models of this folder, solved by GetDP and by
sheetsolve on one mesh, checked against each other and against closed forms.

Each case meshes a .geo here with gmsh (MSH 2.2, the version Debian's GetDP
reads) and solves it with GetDP (read with -msh_scaling 0.001, so in
metres) under boundaries_planar.pro or boundaries_axisymmetric.pro, the
regions, materials, sources and boundary conditions written into case.pro.
With --programs, sheetmesh converts the same case.msh, Ana.csv, Prop.csv and
Bnd.csv are written, sheetprep and sheetsolve solve it and sheetview --probe
gives B at the case's points. Materials are given both solvers to the six
digits of the solver files. solve(case, scratch) hands back a Solution: the
node potentials by Gmsh node position in millimetres (A_z in Wb/m, or the
flux function 2 pi r A_phi in Wb), as ../getdp/compare_with_getdp.py
matches them, and the figures (energy, each coil's flux per turn, B at
points, force and torque).

sheetsolve's node potentials must be GetDP's within 1e-6 of the largest on
every case (the node positions of t-node-data.txt have 8 digits). An
axisymmetric shell is held to GetDP's TensorShell, which solves sheetsolve's
discretisation of the map; GetDP's own VolAxiSphShell, a discretisation of
the same map with A_phi taken in the mapped space, agrees within 1e-2.

The checks, run on each solver's solutions, each printing its figures and
failing beyond its bound:
  machine   the whole 4-pole machine, its half (periodic) and its quarter
            (anti-periodic): torque x2 and x4, the flux per turn of the
            matching coils, B at points and the node potentials
  C-core    whole and half (the cut free): the armature's force x2, the
            coil's flux per turn, the node potentials
  two wires inductance 2 W / I^2 with the shell against mu0/pi (ln(d/a) + 1/4),
            and with the rim held at zero against the same with its images
  loop      B on the axis and A_phi in the air, shell and zero rim, against
            the closed form of the coil's section summed
  magnet    torque in a prescribed uniform field against M V B0 sin(angle)

  run_getdp_cases.py [--programs SHEETMESH SHEETPREP SHEETSOLVE SHEETVIEW] [CASE-GROUP ...]
            (groups: machine c_core two_wires loop magnet)

Run with /usr/bin/python3 (Debian's python3-gmsh); gmsh and getdp on the
PATH. Exit status 0 when every bound holds, 1 when one fails, 77 when getdp
is not installed. GETDP_CACHE, as for compare_with_getdp.py, keeps the
meshes and GetDP's solves for a later run (the Windows build's).
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gmsh

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "getdp"))
from compare_with_getdp import (cached, read_model_nodes, read_node_results,  # noqa: E402
                                read_node_table, read_text)

SKIPPED = 77
MU0 = 4e-7 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))


def run(command, scratch):
    done = subprocess.run(command, cwd=scratch, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with {done.returncode}:\n"
                           f"{done.stdout[-3000:]}{done.stderr[-3000:]}")
    return done


# Regions and cases.

class Region:
    """A region (its physical surface tag): mu_r, a magnet's remanence
    vector (T), a coil's ampere-turns (out of the page, or along +phi)."""

    def __init__(self, mu_r=1.0, br=None, current=None):
        self.mu_r, self.br, self.current = mu_r, br, current


class Case:
    """A model to solve. Tags are Gmsh's physical tags.
      zero        curves and points where A = 0
      prescribed  (tags, a0, a1, a2): A = a0 + a1 x + a2 y, x, y in metres
      link        (slave, master, excluded, coefficient, angle): the slave
                  curve's nodes (less those of the excluded tags) are
                  coefficient times the master's node at the slave's
                  position turned by -angle (radians)
      shell       (tag, r1, r2) in millimetres, mapped to infinity
      force_on    region tags of a rigid part: its force and torque
      points      (x, y) in millimetres where B is printed"""

    def __init__(self, name, geo, regions, numbers=None, axisymmetric=False, zero=(),
                 prescribed=None, link=None, shell=None, force_on=(), points=()):
        self.name, self.geo, self.regions = name, geo, regions
        self.numbers = numbers or {}
        self.axisymmetric = axisymmetric
        self.zero, self.prescribed, self.link, self.shell = zero, prescribed, link, shell
        self.force_on, self.points = list(force_on), list(points)


class Solution:
    """potentials: {(x, y) mm: value}; energy (J/m, or J); flux[tag]: a
    coil's mean A_z (Wb/m), planar only; b: [(Bx, By)] at the case's points;
    force (Fx, Fy) N/m and torque N m/m about the origin; seconds: meshing
    and solving; nodes and elements: the mesh's counts."""


# Meshing.

def mesh(case, scratch):
    """case.msh (MSH 2.2) by gmsh in a process of its own; the node
    positions by tag (mm) and each physical surface's area (m^2)."""
    path = os.path.join(scratch, "case.msh")
    command = ["gmsh", "-2", "-format", "msh22", "-v", "1"]
    for name, value in case.numbers.items():
        command += ["-setnumber", name, str(value)]
    geo = os.path.join(HERE, case.geo)
    cached(lambda: [read_text(geo), gmsh.__version__] + command, ["case.msh"], scratch,
           lambda: run(command + [geo, "-o", path], scratch).stdout)
    keep_links(case, path)
    gmsh.initialize(["", "-v", "0"])
    try:
        gmsh.open(path)
        tags, coordinates, _ = gmsh.model.mesh.getNodes()
        where = {int(t): (coordinates[3 * i], coordinates[3 * i + 1])
                 for i, t in enumerate(tags)}
        areas, elements = {}, 0
        for _, group in gmsh.model.getPhysicalGroups(2):
            area = 0.0
            for surface in gmsh.model.getEntitiesForPhysicalGroup(2, group):
                types, _, node_tags = gmsh.model.mesh.getElements(2, surface)
                for element_type, nodes in zip(types, node_tags):
                    count = {2: 3, 3: 4}[element_type]
                    elements += len(nodes) // count
                    for k in range(0, len(nodes), count):
                        p = [where[int(n)] for n in nodes[k:k + count]]
                        area += abs(sum(p[i][0] * p[i - 1][1] - p[i - 1][0] * p[i][1]
                                        for i in range(count))) / 2
            areas[group] = area * 1e-6
        return where, areas, elements
    finally:
        gmsh.finalize()


def keep_links(case, path):
    """Leaves in $Periodic only the links between the case's linked sector
    edges. Gmsh (Debian's, built without ANN) also links the curves of the
    surfaces that the .geo copies by rotation, and places their nodes only
    to about 2e-9 of the model's size, where sheetmesh asks 1e-9 of a link;
    no condition uses those links."""
    keep = set()
    if case.link:
        gmsh.initialize(["", "-v", "0"])
        try:
            gmsh.open(path)
            for tag in case.link[:2]:
                keep |= {abs(e) for e in gmsh.model.getEntitiesForPhysicalGroup(1, tag)}
        finally:
            gmsh.finalize()
    with open(path) as f:
        lines = f.read().split("\n")
    if "$Periodic" not in lines:
        return
    start, end = lines.index("$Periodic"), lines.index("$EndPeriodic")
    links, at = [], start + 2
    while at < end:
        dimension, slave, master = (int(v) for v in lines[at].split())
        block_end = at + 1
        if lines[block_end].startswith("Affine"):
            block_end += 1
        block_end += 1 + int(lines[block_end])
        if dimension == 1 and slave in keep and master in keep:
            links.append(lines[at:block_end])
        at = block_end
    kept = ["$Periodic", str(len(links))] + [line for link in links for line in link] + ["$EndPeriodic"]
    lines[start:end + 1] = kept if links else []
    with open(path, "w") as f:
        f.write("\n".join(lines))


# case.pro.

def group(tags):
    return "Region[{" + ", ".join(str(t) for t in tags) + "}]"


def six_digits(value):
    """A value as sheetprep writes it into the solver files (% 1.5E): both
    solvers start from the same numbers."""
    return float(f"{value:.5e}")


def region_law(region):
    """The region's reluctivity and remanence vector as sheetsolve takes them
    from the sheets written below: a linear material (0, 0), (h, 1 T) with h
    to six digits; a magnet's curve (-Hc, 0), (0, Br 1e4) and direction to
    six digits each."""
    if region.br is None:
        return six_digits(1 / (MU0 * region.mu_r)), None
    size = math.hypot(*region.br)
    coercive = six_digits(size / (MU0 * region.mu_r))
    remanence = six_digits(size * 1e4) / 1e4
    d = (six_digits(region.br[0] / size), six_digits(region.br[1] / size))
    length = math.hypot(*d)
    return coercive / remanence, (remanence * d[0] / length, remanence * d[1] / length)


def write_case_pro(case, areas, scratch):
    tags = sorted(case.regions)
    linear = [t for t in tags if case.regions[t].br is None]
    magnets = [t for t in tags if case.regions[t].br is not None]
    coils = [t for t in tags if case.regions[t].current is not None]
    functions = []
    for t in tags:
        region = case.regions[t]
        nu, br = region_law(region)
        functions.append(f"nu[Region[{t}]] = {nu!r};")
        if br is not None:
            functions.append(f"br[Region[{t}]] = Vector[{br[0]!r}, {br[1]!r}, 0];")
        if region.current is not None:
            density = region.current / areas[t]
            functions.append(f"js[Region[{t}]] = " + (f"{density!r};" if case.axisymmetric
                                                      else f"Vector[0, 0, {density!r}];"))
    shell_tags = [case.shell[0]] if case.shell else []
    text = ["Group {",
            f"  Domain = {group(tags)};",
            f"  Linear = {group(linear)};",
            f"  Magnets = {group(magnets)};",
            f"  Coils = {group(coils)};",
            f"  Zero = {group(case.zero)};",
            f"  Shell = {group(shell_tags)};"]
    if not case.axisymmetric:
        prescribed = case.prescribed or ((), 0.0, 0.0, 0.0)
        link = case.link or (None, None, (), 1, 0.0)
        text += [f"  Prescribed = {group(prescribed[0])};",
                 f"  LinkSlave = {group([link[0]] if link[0] else [])};",
                 f"  LinkMaster = {group([link[1]] if link[1] else [])};",
                 f"  LinkExcluded = {group(link[2])};"]
        if case.force_on:
            text += [f"  ForcePart = {group(case.force_on)};",
                     f"  ForceLayer = {group([t for t in tags if t not in case.force_on])};"]
    text += ["}", "Function {"] + [f"  {line}" for line in functions] + ["}"]
    shell = case.shell or (None, 0.0, 0.0)
    text += [f"shell_on = {1 if case.shell else 0};",
             f"shell_r1 = {shell[1] * 1e-3!r};", f"shell_r2 = {shell[2] * 1e-3!r};"]
    if case.axisymmetric:
        text.append(f'Include "{os.path.join(HERE, "boundaries_axisymmetric.pro")}";')
        post = "Magnetostatics"
    else:
        text += [f"a0 = {prescribed[1]!r}; a1 = {prescribed[2]!r}; a2 = {prescribed[3]!r};",
                 f"link_on = {1 if case.link else 0};",
                 f"link_coefficient = {link[3]!r}; link_angle = {link[4]!r};",
                 f"force_on = {1 if case.force_on else 0};"]
        text.append(f'Include "{os.path.join(HERE, "boundaries_planar.pro")}";')
        post = "Magnetostatics"
    # The figures, each on lines of its own files.
    prints = ['Print[energy[Domain], OnGlobal, Format Table, File "energy.txt"];']
    if not case.axisymmetric:
        for t in coils:
            prints.append(f'Print[a_integral[Region[{t}]], OnGlobal, Format Table, '
                          f'File > "flux_{t}.txt"];')
        if case.force_on:
            prints += ['Print[force[ForceLayer], OnGlobal, Format Table, File "force.txt"];',
                       'Print[torque[ForceLayer], OnGlobal, Format Table, File "torque.txt"];']
    for k, (x, y) in enumerate(case.points):
        prints.append(f'Print[b, OnPoint {{{x * 1e-3!r}, {y * 1e-3!r}, 0}}, Format Table, '
                      f'File "b_{k}.txt"];')
    text += ["PostOperation {", f"  {{ Name Figures; NameOfPostProcessing {post};",
             "    Operation {"] + [f"      {p}" for p in prints] + ["    }", "  }", "}"]
    with open(os.path.join(scratch, "case.pro"), "w") as f:
        f.write("\n".join(text) + "\n")
    return coils


def read_numbers(path):
    """The numbers of a Format Table line, less the leading 0 (OnGlobal) or
    the point's coordinates (OnPoint: the element's tag... and x y z)."""
    with open(path) as f:
        return [float(v) for v in f.read().split()]


def solve(case, scratch, resolution="Magnetostatics", post="NodePotentials",
          table="potentials.txt"):
    """Meshes and solves the case in scratch; gives its Solution. Another
    resolution (FluxFunction) gives the node values of its post-operation
    alone."""
    started = time.monotonic()
    where, areas, elements = mesh(case, scratch)
    coils = write_case_pro(case, areas, scratch)
    figures = resolution == "Magnetostatics"
    command = (["getdp", "case.pro", "-msh", "case.msh", "-msh_scaling", "0.001",
                "-solve", resolution, "-pos", post] + (["Figures"] if figures else []) +
               ["-v", "2", "-ksp_type", "preonly", "-pc_type", "lu"])
    formulation = "boundaries_axisymmetric.pro" if case.axisymmetric else "boundaries_planar.pro"
    outputs = [table]
    if figures:
        outputs.append("energy.txt")
        if not case.axisymmetric:
            outputs += [f"flux_{t}.txt" for t in coils]
            if case.force_on:
                outputs += ["force.txt", "torque.txt"]
        outputs += [f"b_{k}.txt" for k in range(len(case.points))]
    # GETDP_CACHE keeps each solve's files under a digest of what made it.
    cached(lambda: command + [read_text(os.path.join(scratch, name))
                              for name in ("case.pro", "case.msh")] +
           [read_text(os.path.join(HERE, formulation))],
           outputs, scratch, lambda: run(command, scratch).stdout)
    solution = Solution()
    solution.seconds = time.monotonic() - started
    solution.nodes, solution.elements = len(where), elements
    values = read_node_table(os.path.join(scratch, table))
    solution.potentials = {where[tag]: value for tag, value in values.items()}
    if not figures:
        return solution
    solution.energy = read_numbers(os.path.join(scratch, "energy.txt"))[1]
    solution.flux = {t: read_numbers(os.path.join(scratch, f"flux_{t}.txt"))[1] / areas[t]
                     for t in coils} if not case.axisymmetric else {}
    # OnPoint Table: x y z, then the vector's three components.
    solution.b = [tuple(read_numbers(os.path.join(scratch, f"b_{k}.txt"))[-3:-1])
                  for k in range(len(case.points))]
    if case.force_on and not case.axisymmetric:
        force = read_numbers(os.path.join(scratch, "force.txt"))
        solution.force = (force[1], force[2])
        solution.torque = read_numbers(os.path.join(scratch, "torque.txt"))[1]
    return solution


# sheetsolve's side: the same mesh through sheetmesh, sheetprep, sheetsolve
# and sheetview --probe, the conditions written into Bnd.csv.

PROGRAMS = None  # {"sheetmesh": path, ...} when sheetsolve is compared too
SIDE = "GetDP"   # whose solutions the checks look at


def curve_names(scratch):
    """The physical curves' names by tag, as case.msh has them."""
    gmsh.initialize(["", "-v", "0"])
    try:
        gmsh.open(os.path.join(scratch, "case.msh"))
        return {tag: gmsh.model.getPhysicalName(1, tag)
                for _, tag in gmsh.model.getPhysicalGroups(1)}
    finally:
        gmsh.finalize()


def write_sheets(case, scratch):
    tags = sorted(case.regions)
    assert tags == list(range(1, len(tags) + 1)), "regions are numbered 1, 2, ..."
    rows, coils, prop = [], [], [str(len(tags))]
    for t in tags:
        region = case.regions[t]
        if region.br is not None:
            size = math.hypot(*region.br)
            rows.append(f"{t},PMAG,{t},{t},{region.br[0] / size!r},{region.br[1] / size!r},0")
            coercive = size / (MU0 * region.mu_r)
            points = [(-coercive, 0.0), (0.0, size * 1e4)]
            prop.append(f"{t},magnet {t},2,magnet,")
        else:
            kind = "COIL" if region.current is not None else f"region {t}"
            rows.append(f"{t},{kind},{t},{t}")
            points = [(0.0, 0.0), (1 / (MU0 * region.mu_r), 1.0)]
            prop.append(f"{t},material {t},2,linear,")
        if region.current is not None:
            coils.append(f"{t},1,{region.current!r}")
        prop += [f"{i},{h!r},{b!r}" for i, (h, b) in enumerate(points, 1)]
    ana = [case.name, "2DIM", str(len(rows))] + rows + [str(len(coils))] + coils
    names = curve_names(scratch)
    bnd, given = ["Curve,Condition,Values"], set()
    shell_rim = set()
    if case.shell:
        shell_rim = {t for t in case.zero if t in names and names[t] == "rim"}
        for t in shell_rim:
            bnd.append(f"rim,open,{case.shell[0]}")
    for t in case.zero:
        if t in names and t not in shell_rim:
            bnd.append(f"{names[t]},zero")
    given |= set(case.zero)
    if case.prescribed:
        curves, a0, a1, a2 = case.prescribed
        bnd += [f"{names[t]},prescribed,{a0!r},{a1!r},{a2!r}" for t in curves]
        given |= set(curves)
    if case.link:
        slave, master, _, coefficient, _ = case.link
        word = "periodic" if coefficient > 0 else "anti-periodic"
        bnd.append(f"{names[slave]},{word},{names[master]}")
        given |= {slave, master}
    bnd += [f"{name},free" for t, name in sorted(names.items()) if t not in given]
    for name, lines in (("Ana.csv", ana), ("Prop.csv", prop), ("Bnd.csv", bnd)):
        with open(os.path.join(scratch, name), "w") as f:
            f.write("\n".join(lines) + "\n")


def solve_with_sheetsolve(case, scratch):
    """The Solution of sheetsolve on the case.msh that GetDP solved."""
    started = time.monotonic()
    run([PROGRAMS["sheetmesh"], "case.msh"], scratch)
    write_sheets(case, scratch)
    run([PROGRAMS["sheetprep"]], scratch)
    options = ["-v"] + (["--axisymmetric"] if case.axisymmetric else [])
    if case.force_on:
        options += ["--force-on", ",".join(str(t) for t in case.force_on)]
    run([PROGRAMS["sheetsolve"]] + options, scratch)
    solution = Solution()
    solution.seconds = time.monotonic() - started
    nodes = read_model_nodes(os.path.join(scratch, "Model.msh"))
    values = read_node_results(os.path.join(scratch, "at-nresl-struct.tmp"))
    solution.potentials = {nodes[n]: values[n] for n in nodes}
    solution.nodes = len(nodes)
    with open(os.path.join(scratch, "Model_summary.csv")) as f:
        table = f.read().split("\r\n\r\n")[0]
    rows = [line.split(",") for line in table.splitlines()]
    header, by_label = rows[0], {row[0]: row for row in rows[1:]}
    column = {name.split(" (")[0]: k for k, name in enumerate(header)}
    solution.elements = None
    solution.energy = float(by_label["total"][column["energy"]])
    solution.flux = {t: float(by_label[str(t)][column["flux per turn"]])
                     for t, region in case.regions.items() if region.current is not None}
    if case.force_on and not case.axisymmetric:
        row = by_label["group " + "+".join(str(t) for t in case.force_on)]
        solution.force = (float(row[column["force x"]]), float(row[column["force y"]]))
        solution.torque = float(row[column["torque"]])
    solution.b = []
    if case.points:
        probes = []
        for x, y in case.points:
            probes += ["--probe", f"{x!r},{y!r}"]
        lines = run([PROGRAMS["sheetview"]] + probes, scratch).stdout.split()
        solution.b = [(float(line.split(",")[3]), float(line.split(",")[4])) for line in lines]
    return solution


SOLVED = {}  # (case name, options) -> (GetDP's Solution, sheetsolve's or None)


def solve_in_scratch(case, **options):
    """The case's Solution on the side the checks look at; each case is
    solved once by each, on one mesh, and the two solutions' node potentials
    compared as it is."""
    key = (case.name, tuple(sorted(options.items())))
    if key not in SOLVED:
        with tempfile.TemporaryDirectory(prefix="boundary-") as scratch:
            theirs = solve(case, scratch, **options)
            ours = None
            if PROGRAMS and not options:
                ours = solve_with_sheetsolve(case, scratch)
                reference = theirs
                if case.axisymmetric and case.shell:
                    # GetDP's own shell takes the nodal value as A_phi in the
                    # mapped space, sheetsolve the flux function over the
                    # mesh's radius: two discretisations of one map. The same
                    # system as sheetsolve's is GetDP's TensorShell.
                    CHECKS.bound(f"{case.name}: sheetsolve's node potentials against GetDP's "
                                 f"own shell (A_phi in the mapped space)",
                                 largest_apart(matched(ours.potentials, theirs.potentials)), 1e-2,
                                 side="both")
                    reference = solve(case, scratch, resolution="TensorShell",
                                      post="NodeTensorShell", table="tensor_shell.txt")
                apart = largest_apart(matched(ours.potentials, reference.potentials))
                CHECKS.bound(f"{case.name}: sheetsolve's node potentials against GetDP's", apart,
                             1e-6, side="both")
        SOLVED[key] = (theirs, ours)
    theirs, ours = SOLVED[key]
    return ours if SIDE == "sheetsolve" and ours is not None else theirs


# Comparisons.

class Checks:
    def __init__(self):
        self.failures = []

    def bound(self, what, error, limit, side=None):
        side = side or SIDE
        ok = error <= limit
        print(f"  [{side}] {what}: {error:.3e} (bound {limit:g}){'' if ok else '  FAILED'}")
        if not ok:
            self.failures.append(f"[{side}] {what}: {error:.3e} beyond {limit:g}")


CHECKS = Checks()


def rotate(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


def matched(ours, theirs, transform=lambda p: p, tolerance=1e-4):
    """Pairs (ours[p], theirs[q]) for each node p of ours whose transform q
    is a node of theirs (positions within tolerance mm)."""
    bins = {}
    for q in theirs:
        bins.setdefault((round(q[0], 2), round(q[1], 2)), []).append(q)
    pairs = []
    for p, value in ours.items():
        t = transform(p)
        near = [q for dx in (-0.01, 0, 0.01) for dy in (-0.01, 0, 0.01)
                for q in bins.get((round(t[0] + dx, 2), round(t[1] + dy, 2)), [])
                if math.hypot(q[0] - t[0], q[1] - t[1]) < tolerance]
        if not near:
            raise RuntimeError(f"node {p} has no match")
        pairs.append((value, theirs[near[0]]))
    return pairs


def largest_apart(pairs, sign=1.0):
    largest = max(abs(b) for _, b in pairs)
    return max(abs(a - sign * b) for a, b in pairs) / largest


def timing(name, solution):
    if SIDE == "GetDP":
        print(f"{name}: {solution.nodes} nodes, {solution.elements} elements, "
              f"meshed and solved by GetDP in {solution.seconds:.2f} s")
    else:
        print(f"{name}: {solution.nodes} nodes, converted, prepared and solved by sheetsolve in "
              f"{solution.seconds:.2f} s")


# The machine.

MACHINE_IRON = 1000.0
MACHINE_BR = 1.2
MACHINE_CURRENT = 500.0  # ampere-turns of a slot at phase current 1
# Slot currents over a pole pitch (3 slots): +A, -C, +B at iA = 1, iB = iC = -1/2;
# the next pole the opposite.
PITCH_CURRENTS = [1.0, 0.5, -0.5]


def machine_case(poles):
    regions = {1: Region(MACHINE_IRON), 2: Region(MACHINE_IRON), 3: Region()}
    for k in range(poles):
        angle = math.radians(45 + 90 * k)
        sign = (-1) ** k
        regions[4 + k] = Region(1.05, br=(sign * MACHINE_BR * math.cos(angle),
                                         sign * MACHINE_BR * math.sin(angle)))
    for slot in range(3 * poles):
        regions[4 + poles + slot] = Region(current=MACHINE_CURRENT * (-1) ** (slot // 3)
                                           * PITCH_CURRENTS[slot % 3])
    link = None
    zero = [101]
    if poles == 2:
        link = (103, 102, (101, 102), 1.0, math.pi)
    elif poles == 1:
        link = (103, 102, (101, 102, 104), -1.0, math.pi / 2)
        zero = [101, 104]
    # Mid-gap, in a slot opening, in a tooth, in the rotor, in a magnet.
    points = [(24.5 * math.cos(math.radians(a)), 24.5 * math.sin(math.radians(a)))
              for a in (3, 22, 45, 61, 88)] + [(25.5 * math.cos(math.radians(45)),
                                               25.5 * math.sin(math.radians(45))),
                                              (30, 12), (10, 5), (15, 15.5)]
    return Case(f"machine, {poles} of 4 poles", "machine.geo", regions,
                {"poles_modelled": poles}, zero=zero, link=link,
                force_on=[1] + [4 + k for k in range(poles)], points=points)


def check_machine(checks):
    print("machine: whole, half (periodic), quarter (anti-periodic)")
    solved = {}
    for poles in (4, 2, 1):
        solved[poles] = solve_in_scratch(machine_case(poles))
        timing(f"  {poles} poles", solved[poles])
    whole = solved[4]
    print(f"  torque on the rotor: whole {whole.torque:.6g} N m/m, half x2 "
          f"{2 * solved[2].torque:.6g}, quarter x4 {4 * solved[1].torque:.6g}")
    for poles in (2, 1):
        part = solved[poles]
        scale = 4 // poles
        checks.bound(f"{poles}-pole torque x{scale} against the whole",
                     abs(scale * part.torque - whole.torque) / abs(whole.torque), 1e-3)
        coil_first = 4 + poles
        worst = max(abs(part.flux[coil_first + k] - whole.flux[8 + k])
                    for k in range(3 * poles)) / max(abs(v) for v in whole.flux.values())
        checks.bound(f"{poles}-pole flux per turn of its {3 * poles} coils against the whole's",
                     worst, 1e-3)
        size = max(math.hypot(*b) for b in whole.b)
        worst = max(math.hypot(p[0] - w[0], p[1] - w[1]) for p, w in zip(part.b, whole.b)) / size
        checks.bound(f"{poles}-pole B at {len(whole.b)} points against the whole's", worst, 1e-3)
        checks.bound(f"{poles}-pole node potentials against the whole's",
                     largest_apart(matched(part.potentials, whole.potentials)), 1e-3)
    # The whole's own symmetry: A at a node turned by a pole pitch is -A.
    checks.bound("whole: A(turned a pole pitch) + A, over the quarter's nodes",
                 largest_apart(matched(solved[1].potentials, whole.potentials,
                                       lambda p: rotate(p, math.pi / 2)), -1.0), 1e-3)
    print(f"  flux per turn of coils 1-3 (whole): "
          + ", ".join(f"{whole.flux[8 + k]:.6g}" for k in range(3)) + " Wb/m")
    return solved


# The C-core.

CORE_IRON = 1000.0
CORE_CURRENT = 1000.0


def c_core_case(half):
    regions = {1: Region(), 2: Region(CORE_IRON), 3: Region(CORE_IRON),
               4: Region(current=-CORE_CURRENT), 5: Region(current=CORE_CURRENT)}
    if not half:
        regions.update({6: Region(current=-CORE_CURRENT), 7: Region(current=CORE_CURRENT)})
    points = [(10, 1), (22, 1), (22, 35), (5, 35), (25, -5), (45, 20)]
    return Case(f"C-core, {'half' if half else 'whole'}", "c_core.geo", regions,
                {"half": half}, zero=[10], force_on=[3], points=points)


def check_c_core(checks):
    print("C-core: whole, and half with the cut free")
    whole = solve_in_scratch(c_core_case(0))
    timing("  whole", whole)
    half = solve_in_scratch(c_core_case(1))
    timing("  half", half)
    print(f"  force on the armature: whole ({whole.force[0]:.6g}, {whole.force[1]:.6g}) N/m, "
          f"half x2 ({2 * half.force[0]:.6g}, {2 * half.force[1]:.6g}) N/m")
    checks.bound("half's force y x2 against the whole's",
                 abs(2 * half.force[1] - whole.force[1]) / abs(whole.force[1]), 1e-3)
    checks.bound("whole's force x, relative to its force y",
                 abs(whole.force[0]) / abs(whole.force[1]), 1e-3)
    print(f"  flux per turn of the inner coil side: whole {whole.flux[4]:.6g}, "
          f"half {half.flux[4]:.6g} Wb/m; outer {whole.flux[5]:.6g}, {half.flux[5]:.6g}")
    checks.bound("half's flux per turn (both sides) against the whole's",
                 max(abs(half.flux[t] - whole.flux[t]) for t in (4, 5)) / abs(whole.flux[4]), 1e-3)
    size = max(math.hypot(*b) for b in whole.b)
    checks.bound("half's B at points against the whole's",
                 max(math.hypot(p[0] - w[0], p[1] - w[1]) for p, w in zip(half.b, whole.b)) / size,
                 1e-3)
    checks.bound("half's node potentials against the whole's",
                 largest_apart(matched(half.potentials, whole.potentials)), 1e-3)
    return whole, half


# Two wires.

WIRE_A, WIRE_D, WIRE_CURRENT = 2.0, 20.0, 100.0


def two_wires_case(open_boundary, quads=0):
    regions = {1: Region(current=WIRE_CURRENT), 2: Region(current=-WIRE_CURRENT),
               3: Region(), 4: Region()}
    shell = (4, 1.5 * WIRE_D, 3 * WIRE_D) if open_boundary else None
    return Case(f"two wires, {'shell' if open_boundary else 'rim at zero'}"
                f"{', quadrilaterals' if quads else ''}", "two_wires.geo", regions,
                {"a": WIRE_A, "d": WIRE_D, "quads": quads}, zero=[11], shell=shell)


def check_two_wires(checks):
    print("two wires: inductance from the energy")
    a, d = WIRE_A, WIRE_D
    free_space = MU0 / math.pi * (math.log(d / a) + 0.25)
    # A = 0 on a circle of radius R: each wire's image, at R^2 / s.
    s, r2 = d / 2, 3 * d
    with_images = free_space + MU0 / math.pi * math.log((r2 ** 2 - s ** 2) / (r2 ** 2 + s ** 2))
    solved = {}
    for open_boundary, quads in ((True, 0), (True, 1), (False, 0)):
        case = two_wires_case(open_boundary, quads)
        solution = solve_in_scratch(case)
        timing(f"  {case.name}", solution)
        inductance = 2 * solution.energy / WIRE_CURRENT ** 2
        solved[(open_boundary, quads)] = solution
        if open_boundary:
            print(f"    L = {inductance * 1e6:.6f} uH/m, mu0/pi (ln(d/a) + 1/4) = "
                  f"{free_space * 1e6:.6f} uH/m")
            checks.bound(f"{case.name}: L against the open closed form",
                         abs(inductance - free_space) / free_space, 5e-3)
        else:
            print(f"    L = {inductance * 1e6:.6f} uH/m: {(inductance - free_space) / free_space:+.3%} "
                  f"off the open closed form; with the images of the rim "
                  f"{with_images * 1e6:.6f} uH/m")
            checks.bound(f"{case.name}: L against the closed form with the rim's images",
                         abs(inductance - with_images) / with_images, 5e-3)
    return solved


# The loop, axisymmetric.

LOOP = dict(r1=9.5, r2=10.5, z1=-0.5, z2=0.5)
LOOP_CURRENT = 1000.0


def loop_case(open_boundary):
    regions = {1: Region(current=LOOP_CURRENT), 2: Region(), 3: Region()}
    shell = (3, 30.0, 60.0) if open_boundary else None
    # By the axis: 0.05 mm off it B_z differs from the axis's by (r/a)^2 ~ 3e-5,
    # and the points lie inside elements (on the axis an element's A/r is its
    # edge's limit, a value per element).
    points = [(0.05, z) for z in (0.0, 2.5, 5.0, 10.0, 15.0, 20.0, 28.0)]
    return Case(f"loop, {'shell' if open_boundary else 'rim at zero'}",
                "axisymmetric_loop.geo", regions, axisymmetric=True, zero=[11, 12],
                shell=shell, points=points)


def gauss_legendre(n):
    """Nodes and weights on (-1, 1), by Newton's method on P_n."""
    nodes = []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1)
            step = p1 / dp
            x -= step
            if abs(step) < 1e-15:
                break
        nodes.append((x, 2 / ((1 - x * x) * dp * dp)))
    return nodes


def elliptic_ke(m):
    """K(m) and E(m) (parameter m = k^2) by the arithmetic-geometric mean."""
    a, b, power = 1.0, math.sqrt(1 - m), 1.0
    total = 0.5 * m
    while abs(a - b) > 1e-15 * a:
        a, b, c = (a + b) / 2, math.sqrt(a * b), (a - b) / 2
        total += power * c * c
        power *= 2
    k = math.pi / (2 * a)
    return k, k * (1 - total)


def section_points(n=12):
    """The coil's section as Gauss points: (radius, z, weight) in metres,
    the weights summing to 1."""
    rule = gauss_legendre(n)
    r1, r2, z1, z2 = (LOOP[k] * 1e-3 for k in ("r1", "r2", "z1", "z2"))
    return [((r1 + r2) / 2 + (r2 - r1) / 2 * u, (z1 + z2) / 2 + (z2 - z1) / 2 * v, wu * wv / 4)
            for u, wu in rule for v, wv in rule]


def loop_aphi(r, z, points):
    """A_phi (Wb/m) of the coil at (r, z) in metres: loops of current I w."""
    total = 0.0
    for a, zc, w in points:
        dz = z - zc
        m = 4 * a * r / ((a + r) ** 2 + dz ** 2)
        k, e = elliptic_ke(m)
        total += w * MU0 * LOOP_CURRENT / (math.pi * math.sqrt(m)) * math.sqrt(a / r) * (
            (1 - m / 2) * k - e)
    return total


def loop_bz_axis(z, points):
    return sum(w * MU0 * LOOP_CURRENT * a * a / (2 * (a * a + (z - zc) ** 2) ** 1.5)
               for a, zc, w in points)


def check_loop(checks):
    print("loop (axisymmetric): B on the axis and A_phi in the air against the closed form")
    points = section_points()
    solved = {}
    for open_boundary in (True, False):
        case = loop_case(open_boundary)
        solution = solve_in_scratch(case)
        timing(f"  {case.name}", solution)
        worst, far = 0.0, 0.0
        for (x, z), (bx, bz) in zip(case.points, solution.b):
            exact = loop_bz_axis(z * 1e-3, points)
            worst = max(worst, abs(bz - exact) / loop_bz_axis(0, points))
            if z >= 20:
                far = max(far, abs(bz - exact) / exact)
            print(f"    z = {z:g} mm: Bz {bz:.6g} T, closed form {exact:.6g} T")
        # A_phi at the air's nodes between 20 mm and the shell, off the
        # axis, from the flux function: where the rim's images tell.
        largest, apart = 0.0, 0.0
        for (x, y), psi in solution.potentials.items():
            if x > 0.5 and 20 <= math.hypot(x, y) < 30 - 1e-6:
                exact = loop_aphi(x * 1e-3, y * 1e-3, points)
                largest = max(largest, abs(exact))
                apart = max(apart, abs(psi / (2 * math.pi * x * 1e-3) - exact))
        if open_boundary:
            checks.bound(f"{case.name}: Bz by the axis, off by, relative to Bz at the centre",
                         worst, 1e-2)
            checks.bound(f"{case.name}: Bz by the axis at z >= 20 mm, off by, relative to it",
                         far, 2e-2)
            checks.bound(f"{case.name}: A_phi at the air's nodes at 20 < r < 30 mm, off by, "
                         f"relative to the largest there", apart / largest, 2e-2)
            if SIDE == "GetDP":
                # GetDP's own discretisation (nodal r A_phi) under the same shell.
                own = solve_in_scratch(case, resolution="FluxFunction", post="NodeFluxFunction",
                                       table="flux_function.txt")
                inside = {p: v for p, v in solution.potentials.items()
                          if math.hypot(*p) < 30 - 1e-6}
                checks.bound(f"{case.name}: GetDP's r A_phi formulation against this one, "
                             f"inside the shell", largest_apart(matched(inside, own.potentials)),
                             1e-2)
        else:
            print(f"  {case.name}: Bz by the axis off by {worst:.3e} of Bz at the centre, "
                  f"at z >= 20 mm by {far:.3e} of itself; A_phi at 20 < r < 30 mm by "
                  f"{apart / largest:.3e} of the largest there")
        solved[open_boundary] = solution
    return solved


# A magnet in a prescribed uniform field.

MAGNET_BR, MAGNET_B0 = 1.0, 0.1
MAGNET_AREA = 20e-3 * 10e-3


def magnet_case(degrees):
    angle = math.radians(degrees)
    # Magnetisation turned by the angle from B0 (along y) towards +x.
    br = (MAGNET_BR * math.sin(angle), MAGNET_BR * math.cos(angle))
    regions = {1: Region(1.0, br=br), 2: Region()}
    return Case(f"magnet at {degrees} degrees", "magnet_in_field.geo", regions,
                prescribed=((11, 12, 13, 14), 0.0, -MAGNET_B0, 0.0), force_on=[1],
                points=[(0, 30), (30, 0)])


def check_magnet(checks):
    print("magnet in a uniform field: torque against M V B0 sin(angle)")
    full = MAGNET_BR / MU0 * MAGNET_AREA * MAGNET_B0
    solved = {}
    for degrees in (0, 30, 60, 90):
        case = magnet_case(degrees)
        solution = solve_in_scratch(case)
        timing(f"  {case.name}", solution)
        exact = full * math.sin(math.radians(degrees))
        print(f"    torque {solution.torque:.6g} N m/m, M V B0 sin = {exact:.6g}; "
              f"force ({solution.force[0]:.3g}, {solution.force[1]:.3g}) N/m")
        checks.bound(f"{case.name}: torque off by, relative to M V B0",
                     abs(solution.torque - exact) / full, 5e-3)
        solved[degrees] = solution
    return solved


GROUPS = {"machine": check_machine, "c_core": check_c_core, "two_wires": check_two_wires,
          "loop": check_loop, "magnet": check_magnet}


def main():
    global PROGRAMS, SIDE
    if shutil.which("getdp") is None:
        print("getdp is not installed (Debian package getdp): skipped")
        sys.exit(SKIPPED)
    arguments = sys.argv[1:]
    if arguments[:1] == ["--programs"]:
        PROGRAMS = dict(zip(("sheetmesh", "sheetprep", "sheetsolve", "sheetview"),
                            arguments[1:5]))
        arguments = arguments[5:]
    names = arguments or list(GROUPS)
    unknown = [n for n in names if n not in GROUPS]
    if unknown:
        sys.exit(f"usage: run_getdp_cases.py [--programs SHEETMESH SHEETPREP SHEETSOLVE "
                 f"SHEETVIEW] [{' '.join(GROUPS)}]: unknown {' '.join(unknown)}")
    started = time.monotonic()
    for side in ["GetDP"] + (["sheetsolve"] if PROGRAMS else []):
        SIDE = side
        print(f"== {side}")
        for name in names:
            try:
                GROUPS[name](CHECKS)
            except (OSError, RuntimeError) as error:
                print(f"{name}: {error}")
                CHECKS.failures.append(f"[{side}] {name}: not run")
    print(f"{len(names)} groups in {time.monotonic() - started:.1f} s")
    for failure in CHECKS.failures:
        print(f"FAILED: {failure}")
    sys.exit(1 if CHECKS.failures else 0)


if __name__ == "__main__":
    main()
