#!/usr/bin/python3
"""sheetsolve held against GetDP on the same meshes.

For each case of CASES, gmsh meshes the case's .geo (in millimetres) and
saves it as MSH 2.2, the one version Debian's GetDP reads. In a scratch
directory sheetmesh converts that file, the case's Ana.csv and Prop.csv are
written, and sheetprep and sheetsolve solve it. GetDP solves the same file
(read with -msh_scaling 0.001, so in metres) with magnetostatics_planar.pro
or magnetostatics_axisymmetric.pro and the regions, materials and sources of
the same case, written into case.pro. Gmsh's API reads the node positions
back, through which GetDP's node values are matched to sheetsolve's (sheetmesh
numbers the nodes afresh). The largest difference, relative to the largest
|A|, must stay within the case's bound: 1e-6 where both solve the same linear
system (what is left is the node positions, which t-node-data.txt holds to 8
digits: about 1e-8), 1e-4 where the B-H curves are two interpolations of one
curve.

The nonlinear curve: sheetsolve's is a monotone cubic through the points of
Prop.csv, GetDP's an interpolation of nu(|B|^2). Neither takes the other's,
so both interpolate one smooth curve, B = mu0 H + (2 Js / pi)
atan(pi (mu_r - 1) mu0 H / (2 Js)), sampled densely: Prop.csv at 40 points a
decade of H, GetDP's table (Akima) at 200 a decade, both from H = 1 A/m up to
1e7 A/m (14.4 T). Past their last points the two curves go on each its own
way, so the case fails when any element gets there.

A case with a part (force_on) also compares the force and torque on it:
sheetsolve's from Model_summary.csv (--force-on), GetDP's from its
post-operation Force, the virtual work over the layer of elements about the
part (magnetostatics_planar.pro). Both take the same layer and stress, so
they agree as the fields do: about 1e-8 of the force on the plate below the
magnet, 1e-5 on the saturated C-core (2e-4 allowed, as the curves differ).

  compare_with_getdp.py SHEETMESH SHEETPREP SHEETSOLVE GETDP_DIR

Run with /usr/bin/python3, where Debian's python3-gmsh is installed; gmsh
and getdp are found on the PATH. Ends with exit status 77 (skipped) when
getdp is not installed. With GETDP_CACHE set to a directory, each mesh and
each GetDP solve is kept there under a digest of everything it was made
from, and a later run (the same cases against the Windows build's
sheetsolve) takes them from there instead of making them again.
"""

import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import gmsh
import hashlib

SKIPPED = 77
MU0 = 4e-7 * math.pi
OUTER_BOUNDARY = 10  # the physical line of every .geo here


def cached(parts, names, scratch, make):
    """The files `names` in scratch, made by make() or, when GETDP_CACHE
    holds them under the digest of parts() (strings), copied from there;
    gives what make() gave, or kept of it (a string)."""
    cache = os.environ.get("GETDP_CACHE")
    if not cache:
        return make()
    digest = hashlib.sha256("\0".join(parts()).encode()).hexdigest()
    kept = os.path.join(cache, digest)
    if os.path.isdir(kept):
        for name in names:
            shutil.copy(os.path.join(kept, name), scratch)
        with open(os.path.join(kept, "made.txt")) as f:
            return f.read()
    made = make()
    # Kept aside, then renamed: a run beside this one sees all of it or none.
    os.makedirs(cache, exist_ok=True)
    aside = tempfile.mkdtemp(dir=cache)
    for name in names:
        shutil.copy(os.path.join(scratch, name), aside)
    with open(os.path.join(aside, "made.txt"), "w") as f:
        f.write(made or "")
    try:
        os.rename(aside, kept)
    except OSError:  # another run kept it first
        shutil.rmtree(aside)
    return made


def read_text(path):
    with open(path) as f:
        return f.read()


def run(command, scratch):
    """Runs a program in the scratch directory; a failure ends the case."""
    done = subprocess.run(command, cwd=scratch, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with {done.returncode}:\n"
                           f"{done.stdout}{done.stderr}")
    return done


def six_digits(value):
    """A value as sheetprep writes it into the solver files (%.5E): both
    solvers must start from the same numbers."""
    return float(f"{value:.5e}")


# Materials: the Prop.csv row (name, fourth field, points) and what GetDP
# is told of the same material.

class Linear:
    """A straight line through (0, 0) and (h, b): mu = b / h."""

    def __init__(self, name, h, b):
        self.name, self.h, self.b = name, six_digits(h), six_digits(b)

    def prop_row(self):
        return "linear", [(0.0, 0.0), (self.h, self.b)]

    def reluctivity(self):
        return self.h / self.b


class Magnet:
    """A linear magnet: B in 1e-4 T; the remanence is the last B, the recoil
    permeability the slope of the last two points."""

    def __init__(self, name, points):
        self.name = name
        self.points = [(six_digits(h), six_digits(b)) for h, b in points]

    def prop_row(self):
        return "magnet", self.points

    def remanence(self):
        return self.points[-1][1] / 1e4

    def reluctivity(self):
        (h0, b0), (h1, b1) = self.points[-2:]
        return (h1 - h0) / ((b1 - b0) / 1e4)


class SaturatingIron:
    """B = mu0 H + (2 Js / pi) atan(pi (mu_r - 1) mu0 H / (2 Js))."""

    def __init__(self, name, saturation, initial_permeability, top=1e7):
        self.name = name
        self.saturation, self.initial_permeability, self.top = (
            saturation, initial_permeability, top)

    def b_of_h(self, h):
        js = self.saturation
        return MU0 * h + 2 * js / math.pi * math.atan(
            math.pi * (self.initial_permeability - 1) * MU0 * h / (2 * js))

    def samples(self, per_decade):
        """(0, 0), then H from 1 A/m to the top, evenly in log H."""
        decades = round(math.log10(self.top))
        count = decades * per_decade
        return [0.0] + [10 ** (k / per_decade) for k in range(count + 1)]

    def prop_row(self):
        return "nonlinear", [(six_digits(h), six_digits(self.b_of_h(h)))
                             for h in self.samples(40)]

    def reluctivity_table(self):
        """nu against |B|^2, for GetDP's interpolation."""
        table = [(0.0, 1 / (MU0 * self.initial_permeability))]
        for h in self.samples(200)[1:]:
            b = self.b_of_h(h)
            table.append((b * b, h / b))
        return table


AIR = Linear("Air", 1e6, 1.25664)


class Region:
    """A region row: its kind in Ana.csv, its material, a coil's ampere-turns
    or a magnet's direction."""

    def __init__(self, kind, material, current=None, direction=None):
        self.kind, self.material = kind, material
        self.current = None if current is None else six_digits(current)
        self.direction = direction


class Case:
    """force_on: the region numbers of a rigid part whose force and torque
    both solvers give (planar cases only), the elements about it all linear;
    force_bound: how far apart they may be, relative to the force's size."""

    def __init__(self, name, geo, regions, bound, numbers=None, axisymmetric=False,
                 force_on=None, force_bound=None):
        self.name, self.geo, self.regions, self.bound = name, geo, regions, bound
        self.numbers = numbers or {}
        self.axisymmetric = axisymmetric
        self.force_on = force_on or []
        self.force_bound = force_bound


IRON = SaturatingIron("Saturating iron", 1.8, 3000)
PLATE = Linear("Plate", 1e3, 1.25664)  # mu_r 1000
FERRITE = Magnet("Ferrite", [(-950000, 0), (-500000, 5600), (0, 12000)])

CASES = [
    Case("round wire, triangles", "wire.geo",
         [Region("COIL", AIR, current=100), Region("AIR", AIR)], 1e-6),
    Case("round wire, quadrilaterals", "wire.geo",
         [Region("COIL", AIR, current=100), Region("AIR", AIR)], 1e-6, {"quads": 1}),
    Case("saturated C-core", "c_core.geo",
         [Region("AIR", AIR), Region("IRON", IRON), Region("COIL", AIR, current=20000),
          Region("COIL", AIR, current=-20000)], 1e-4, force_on=[2], force_bound=2e-4),
    Case("magnet and plate", "magnet.geo",
         [Region("AIR", AIR), Region("PMAG", FERRITE, direction=(1.5, 2.0)),
          Region("IRON", PLATE)], 1e-6, force_on=[3], force_bound=1e-6),
    Case("axisymmetric coil, triangles", "axisymmetric_coil.geo",
         [Region("COIL", AIR, current=1000), Region("AIR", AIR)], 1e-6, axisymmetric=True),
    Case("axisymmetric coil, quadrilaterals", "axisymmetric_coil.geo",
         [Region("COIL", AIR, current=1000), Region("AIR", AIR)], 1e-6, {"quads": 1},
         axisymmetric=True),
]

# GetDP's own axisymmetric formulation (nodal unknown r A_phi) discretises the
# field otherwise than sheetsolve (nodal A_phi): the two agree to the
# discretisation error only, a check that the matching formulation solves the
# axisymmetric field at all.
FLUX_FUNCTION_BOUND = 1e-2

# Both Newton iterations go on until the residual is this small, relative to
# the sources (sheetsolve) or to the residual of the first, linear, solve
# (GetDP).
NEWTON_TOLERANCE = 1e-12
NEWTON_STEPS = 60


# The sheets.

def materials_of(case):
    """The case's materials, numbered 1, 2, ... in their first region's order."""
    materials = []
    for region in case.regions:
        if region.material not in materials:
            materials.append(region.material)
    return materials


def write_sheets(case, scratch):
    materials = materials_of(case)
    rows = []
    for k, region in enumerate(case.regions, 1):
        m = materials.index(region.material) + 1
        row = f"{k},{region.kind},{m},{m}"
        if region.kind == "PMAG":
            row += f",{region.direction[0]!r},{region.direction[1]!r},0"
        rows.append(row)
    coils = [(k, region) for k, region in enumerate(case.regions, 1) if region.kind == "COIL"]
    ana = [case.name, "2DIM", str(len(rows))] + rows + [str(len(coils))]
    ana += [f"{k},1,{region.current!r}" for k, region in coils]
    prop = [str(len(materials))]
    for m, material in enumerate(materials, 1):
        fourth, points = material.prop_row()
        prop.append(f"{m},{material.name},{len(points)},{fourth},")
        prop += [f"{i},{h!r},{b!r}" for i, (h, b) in enumerate(points, 1)]
    for name, lines in (("Ana.csv", ana), ("Prop.csv", prop)):
        with open(os.path.join(scratch, name), "w") as f:
            f.write("\n".join(lines) + "\n")


# The mesh, as Gmsh has it.

def mesh_case(case, directory, scratch):
    """Meshes the .geo into scratch/case.msh (MSH 2.2) with gmsh, a process
    of its own (Gmsh's options would carry over from case to case in this
    one), and reads it back through Gmsh's API: the node positions by tag (mm)
    and each region's area (m^2)."""
    path = os.path.join(scratch, "case.msh")
    command = ["gmsh", "-2", "-format", "msh22", "-v", "1"]
    for name, value in case.numbers.items():
        command += ["-setnumber", name, str(value)]
    geo = os.path.join(directory, case.geo)
    cached(lambda: [read_text(geo), gmsh.__version__] + command, ["case.msh"], scratch,
           lambda: run(command + [geo, "-o", path], scratch).stdout)
    gmsh.initialize(["", "-v", "0"])
    try:
        gmsh.open(path)
        tags, coordinates, _ = gmsh.model.mesh.getNodes()
        where = {int(t): (coordinates[3 * i], coordinates[3 * i + 1])
                 for i, t in enumerate(tags)}
        areas = {}
        for _, group in gmsh.model.getPhysicalGroups(2):
            area = 0.0
            for surface in gmsh.model.getEntitiesForPhysicalGroup(2, group):
                types, _, node_tags = gmsh.model.mesh.getElements(2, surface)
                for element_type, nodes in zip(types, node_tags):
                    count = {2: 3, 3: 4}[element_type]
                    for k in range(0, len(nodes), count):
                        p = [where[int(n)] for n in nodes[k:k + count]]
                        area += abs(sum(p[i][0] * p[i - 1][1] - p[i - 1][0] * p[i][1]
                                        for i in range(count))) / 2
            areas[group] = area * 1e-6
        return where, areas
    finally:
        gmsh.finalize()


# sheetsolve's side.

def read_model_nodes(path):
    """Model.msh's node positions by number (mm)."""
    with open(path) as f:
        lines = f.read().splitlines()
    start = lines.index("Nodes") + 1
    nodes = {}
    for line in lines[start:lines.index("End of nodes")]:
        number, x, y, _ = line.split(",")
        nodes[int(number)] = (float(x), float(y))
    return nodes


def read_node_results(path):
    """at-nresl-struct.tmp: 16-byte records of an int32 node number, 4 bytes
    of fill and the potential as a double; node 0 ends them."""
    with open(path, "rb") as f:
        data = f.read()
    values = {}
    for offset in range(0, len(data), 16):
        number, value = struct.unpack_from("<i4xd", data, offset)
        if number == 0:
            break
        values[number] = value
    return values


def read_summary_force(path, part):
    """Model_summary.csv's force (x, y) and torque on the part: its row is
    the group's (\"group 2+5\", \"group 3\")."""
    with open(path) as f:
        rows = [line.rstrip("\r\n").split(",") for line in f]
    header = rows[0]
    columns = [next(k for k, name in enumerate(header) if name.startswith(start))
               for start in ("force x", "force y", "torque")]
    label = "group " + "+".join(str(k) for k in part)
    row = next(row for row in rows[1:] if row[0] == label)
    return [float(row[k]) for k in columns]


def solve_with_sheetsolve(case, programs, scratch):
    """The node potentials by position, the Newton steps, the largest |B|
    and the force and torque on the case's part (None without one)."""
    sheetmesh, sheetprep, sheetsolve = programs
    run([sheetmesh, "case.msh"], scratch)
    write_sheets(case, scratch)
    run([sheetprep], scratch)
    options = ["-v", "--tolerance", repr(NEWTON_TOLERANCE)]
    if case.axisymmetric:
        options.append("--axisymmetric")
    if case.force_on:
        options += ["--force-on", ",".join(str(k) for k in case.force_on)]
    solved = run([sheetsolve] + options, scratch)
    steps = int(re.search(r"in (\d+) Newton step", solved.stderr)[1])
    largest_b = float(re.findall(r"largest \|B\| (\S+) T", solved.stderr)[-1])
    nodes = read_model_nodes(os.path.join(scratch, "Model.msh"))
    values = read_node_results(os.path.join(scratch, "at-nresl-struct.tmp"))
    force = (read_summary_force(os.path.join(scratch, "Model_summary.csv"), case.force_on)
             if case.force_on else None)
    return {nodes[n]: values[n] for n in nodes}, steps, largest_b, force


# GetDP's side.

def getdp_list(pairs):
    """A list constant, a few pairs a line: GetDP's parser fails on very long
    lines."""
    lines = [", ".join(f"{x!r}, {y!r}" for x, y in pairs[k:k + 4])
             for k in range(0, len(pairs), 4)]
    return "{\n  " + ",\n  ".join(lines) + "}"


def write_getdp_case(case, areas, directory, scratch):
    """case.pro: the groups and functions that the formulation file asks
    for, from the same table as the sheets."""
    everything = list(range(1, len(case.regions) + 1))
    kinds = {"Linear": [], "Nonlinear": [], "Magnets": [], "Coils": []}
    functions, lists = [], []
    for k, region in enumerate(case.regions, 1):
        material = region.material
        if isinstance(material, Linear):
            kinds["Linear"].append(k)
            functions.append(f"nu[Region[{k}]] = {material.reluctivity()!r};")
        elif isinstance(material, Magnet):
            kinds["Magnets"].append(k)
            d1, d2 = region.direction
            size = math.hypot(d1, d2)
            br = material.remanence()
            functions.append(f"nu[Region[{k}]] = {material.reluctivity()!r};")
            functions.append(f"br[Region[{k}]] = Vector[{br * d1 / size!r}, "
                             f"{br * d2 / size!r}, 0];")
        else:
            kinds["Nonlinear"].append(k)
            lists.append(f"nu_b2_{k}() = {getdp_list(material.reluctivity_table())};")
            functions.append(f"nu[Region[{k}]] = "
                             f"InterpolationAkima[SquNorm[$1]]{{nu_b2_{k}()}};")
            functions.append(f"dhdb[Region[{k}]] = TensorDiag[1, 1, 1] * "
                             f"InterpolationAkima[SquNorm[$1]]{{nu_b2_{k}()}} + "
                             f"2 * dInterpolationAkima[SquNorm[$1]]{{nu_b2_{k}()}} * "
                             f"SquDyadicProduct[$1];")
        if region.kind == "COIL":
            kinds["Coils"].append(k)
            density = region.current / areas[k]
            source = f"{density!r}" if case.axisymmetric else f"Vector[0, 0, {density!r}]"
            functions.append(f"js[Region[{k}]] = {source};")

    def group(numbers):
        return "Region[{" + ", ".join(str(n) for n in numbers) + "}]"

    text = ["Group {",
            f"  Domain = {group(everything)};",
            f"  Boundary = {group([OUTER_BOUNDARY])};"]
    text += [f"  {name} = {group(numbers)};" for name, numbers in kinds.items()]
    if case.force_on:
        text += [f"  ForcePart = {group(case.force_on)};",
                 f"  ForceLayer = {group([k for k in everything if k not in case.force_on])};"]
    text += ["}"] + lists + ["Function {"] + [f"  {line}" for line in functions] + ["}"]
    text += [f"nl_tolerance = {NEWTON_TOLERANCE!r};", f"nl_steps = {NEWTON_STEPS};",
             f"force_on = {1 if case.force_on else 0};"]
    formulation = ("magnetostatics_axisymmetric.pro" if case.axisymmetric
                   else "magnetostatics_planar.pro")
    text.append(f'Include "{os.path.join(directory, formulation)}";')
    with open(os.path.join(scratch, "case.pro"), "w") as f:
        f.write("\n".join(text) + "\n")


def read_node_table(path):
    """GetDP's NodeTable: the count, then one line per node, its tag and value."""
    with open(path) as f:
        lines = f.read().split("\n")
    count = int(lines[0])
    values = {}
    for line in lines[1:1 + count]:
        tag, value = line.split()
        values[int(tag)] = float(value)
    return values


def read_global_table(path):
    """A value that GetDP printed OnGlobal in Format Table: the numbers
    after the leading 0 (a vector's three components, or one)."""
    with open(path) as f:
        return [float(v) for v in f.read().split()[1:]]


def getdp_force(scratch):
    """GetDP's force (x, y) and torque on the case's part, from Force."""
    force = read_global_table(os.path.join(scratch, "force.txt"))
    torque = read_global_table(os.path.join(scratch, "torque.txt"))
    return [force[0], force[1], torque[0]]


def solve_with_getdp(case, where, scratch, resolution="Magnetostatics",
                     post=("NodePotentials",), table="potentials.txt"):
    command = ["getdp", "case.pro", "-msh", "case.msh", "-msh_scaling", "0.001",
               "-solve", resolution, "-pos", *post, "-v", "3",
               "-ksp_type", "preonly", "-pc_type", "lu"]
    formulation = ("magnetostatics_axisymmetric.pro" if case.axisymmetric
                   else "magnetostatics_planar.pro")
    here = os.path.dirname(os.path.abspath(__file__))

    def parts():
        return command + [read_text(os.path.join(scratch, name))
                          for name in ("case.pro", "case.msh")] + [
                              read_text(os.path.join(here, formulation))]
    outputs = [table] + (["force.txt", "torque.txt"] if "Force" in post else [])

    def solve():
        done = run(command, scratch)
        return done.stdout + done.stderr
    printed = cached(parts, outputs, scratch, solve)
    # The Newton steps of a nonlinear case, and the last one's residual
    # relative to the first (none for a linear case).
    steps = re.findall(r"Newton step (\d+): relative residual (\S+)", printed)
    values = read_node_table(os.path.join(scratch, table))
    last = (int(steps[-1][0]), float(steps[-1][1])) if steps else None
    return {where[tag]: value for tag, value in values.items()}, last


# The comparison.

def largest_difference(ours, theirs):
    """max |ours - theirs| / max |theirs|, over the nodes of both."""
    if set(ours) != set(theirs):
        raise RuntimeError(f"the nodes differ: {len(set(ours) - set(theirs))} only in Model.msh, "
                           f"{len(set(theirs) - set(ours))} only in GetDP's table")
    largest = max(abs(v) for v in theirs.values())
    return max(abs(ours[p] - theirs[p]) for p in ours) / largest, largest


def nonlinear(case):
    return any(isinstance(region.material, SaturatingIron) for region in case.regions)


def compare_force(case, ours, theirs):
    """Prints both forces and torques on the part; returns the failures."""
    size = math.hypot(theirs[0], theirs[1])
    apart = math.hypot(ours[0] - theirs[0], ours[1] - theirs[1]) / size
    torque_apart = abs(ours[2] - theirs[2]) / abs(theirs[2])
    part = "+".join(str(k) for k in case.force_on)
    print(f"  force on region {part}: sheetsolve ({ours[0]:.6g}, {ours[1]:.6g}) N/m, "
          f"GetDP ({theirs[0]:.6g}, {theirs[1]:.6g}) N/m, apart {apart:.2e} of it; torque "
          f"sheetsolve {ours[2]:.6g}, GetDP {theirs[2]:.6g} N m/m, apart {torque_apart:.2e} "
          f"(bound {case.force_bound:g})")
    failures = []
    if not apart <= case.force_bound:
        failures.append(f"{case.name}: the forces differ by {apart:.2e}")
    if not torque_apart <= case.force_bound:
        failures.append(f"{case.name}: the torques differ by {torque_apart:.2e}")
    return failures


def compare(case, directory, programs):
    """Solves the case both ways; prints the figures, returns the failures."""
    with tempfile.TemporaryDirectory(prefix="getdp-") as scratch:
        where, areas = mesh_case(case, directory, scratch)
        ours, our_steps, largest_b, our_force = solve_with_sheetsolve(case, programs, scratch)
        write_getdp_case(case, areas, directory, scratch)
        posts = ("NodePotentials", "Force") if case.force_on else ("NodePotentials",)
        theirs, their_newton = solve_with_getdp(case, where, scratch, post=posts)
        difference, largest = largest_difference(ours, theirs)
        unit = "Wb" if case.axisymmetric else "Wb/m"
        print(f"{case.name}: {len(ours)} nodes, largest |A| {largest:.4g} {unit}, "
              f"largest difference {difference:.2e} of it (bound {case.bound:g})")
        failures = []
        if not difference <= case.bound:
            failures.append(f"{case.name}: sheetsolve and GetDP differ by {difference:.2e}, "
                            f"beyond {case.bound:g}")
        if nonlinear(case):
            their_steps, their_residual = their_newton
            top = min(region.material.b_of_h(region.material.top) for region in case.regions
                      if isinstance(region.material, SaturatingIron))
            print(f"  Newton steps: sheetsolve {our_steps}, GetDP {their_steps} (residual "
                  f"{their_residual:.1e} of the first); largest |B| {largest_b:g} T, "
                  f"the tables reach {top:.3g} T")
            if not their_residual <= NEWTON_TOLERANCE:
                failures.append(f"{case.name}: GetDP's Newton steps did not converge")
            # Beyond its last point each curve goes on its own way: no element
            # may get there.
            if not largest_b < top:
                failures.append(f"{case.name}: |B| reaches {largest_b:g} T, beyond the tables")
        if case.axisymmetric:
            own, _ = solve_with_getdp(case, where, scratch, "FluxFunction",
                                      ("NodeFluxFunction",), "flux_function.txt")
            apart, _ = largest_difference(theirs, own)
            print(f"  GetDP's A_phi formulation against its own r A_phi one: {apart:.2e} "
                  f"(bound {FLUX_FUNCTION_BOUND:g})")
            if not apart <= FLUX_FUNCTION_BOUND:
                failures.append(f"{case.name}: GetDP's two formulations differ by {apart:.2e}")
        if case.force_on:
            failures += compare_force(case, our_force, getdp_force(scratch))
        return failures


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: compare_with_getdp.py SHEETMESH SHEETPREP SHEETSOLVE GETDP_DIR")
    if shutil.which("getdp") is None:
        print("getdp is not installed (Debian package getdp): "
              "the comparison of sheetsolve with GetDP is skipped")
        sys.exit(SKIPPED)
    programs = [os.path.abspath(p) for p in sys.argv[1:4]]
    directory = os.path.abspath(sys.argv[4])
    started = time.monotonic()
    failures = []
    for case in CASES:
        try:
            failures += compare(case, directory, programs)
        except (OSError, RuntimeError) as error:  # a program failed, or the nodes differ
            print(f"{case.name}: {error}")
            failures.append(f"{case.name}: not compared")
    print(f"{len(CASES)} cases in {time.monotonic() - started:.1f} s")
    for failure in failures:
        print(f"FAILED: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
