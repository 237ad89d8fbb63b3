#!/usr/bin/python3
"""The rotating machine's physics: the air-gap band, sweeps, magnets whose
direction turns with the polar angle and windings, each held to a closed
form, to a symmetry, to GetDP or to another way of finding the same figure.

Each case meshes a .geo with gmsh (MSH 2.2) and goes through sheetmesh, the
sheets (Ana.csv, Prop.csv, Bnd.csv as ../boundary/run_getdp_cases.py writes
them, and Machine.csv, Sweep.csv), sheetprep, and sheetsolve, once or with
--sweep; sheetview --probe gives B at points. The checks, each printing its
figures and failing beyond its bound:

  magnet    a magnet of mu_r 1 (Br 1 T, 20 x 10 mm) turned in the band
            through 0-90 degrees in a uniform B0 = 0.5 T (one sweep): both
            torque columns against -M V B0 sin(angle), to 1e-4 of M V B0
            (the band's torque is within 1e-5, virtual work's 4e-5)
  slotless  4 radially magnetised poles (magnet,REGION,1) in a slotless
            stator with 12 air-gap coils (three phases): the torque with no
            current over a quarter turn (the period) is that of the mesh
            alone, within 1e-4 of the largest torque under load (both
            columns; about 3e-5 at this mesh, 2e-4 at twice its size)
  slotted   the 12-slot, 4-pole machine of examples/machine/machine.geo:
            its cogging over one slot pitch by one sweep on the angle-0 mesh
            against GetDP on a mesh per angle of machine_turned.geo (the
            rotor turned in the geometry; GetDP's torque by virtual work on
            the rotor's iron and magnets): peak within 2e-2 (1e-2 found),
            the largest difference over the curve within 5e-2 of the peak
            (3e-2), 1 - their correlation within 2e-3 (1e-4), the curve's
            period 30 degrees (T(30) - T(0) within 1e-2 of the peak), the
            torque by virtual work within 3e-2 of the band's (2e-2: it
            differs most at the peak); and the quarter (anti-periodic edges)
            against the whole, by sweeps on both, to 1e-5 of the peak (the
            quarter's mesh is the whole's: 1e-6 found)
  segments  a radially magnetised arc magnet against the same magnet as
            4, 8, 16 and 32 segments magnetised along their mid-angles, on
            one mesh: B at points and the energy nearer the radial magnet's
            with every doubling; at 32 segments B within 2e-3 of the largest
            |B| (7e-4 found), the energy within 3e-4 (1.6e-4)
  c_core    a current sweep on the C-core of ../boundary/c_core.geo, one
            winding of 4 coil sides: each point's flux linkage against a
            single solve's at that current (1e-9 of the largest), and the
            winding's inductance against 2 W / I^2 (1e-9: the iron is
            linear, so psi I = p^T K p = 2 W on the discrete solution)

  run_machine_cases.py SHEETMESH SHEETPREP SHEETSOLVE SHEETVIEW [GROUP ...]
            (groups: magnet slotless slotted segments c_core)

Run with /usr/bin/python3 (Debian's python3-gmsh); gmsh on the PATH, getdp
for the comparison of the slotted machine with GetDP. Exit status 0 when
every bound holds, 1 when one fails, 77 when all that ran held but getdp is
not installed (the comparison with GetDP alone is left out). GETDP_CACHE, as
for ../getdp/compare_with_getdp.py, keeps the meshes and GetDP's solves.
"""

import math
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "boundary"))

import run_getdp_cases as boundary  # noqa: E402
from run_getdp_cases import MU0, Case, Region, run  # noqa: E402

SKIPPED = 77
EXAMPLE_GEO = os.path.join(HERE, "..", "..", "examples", "machine", "machine.geo")
PROGRAMS = {}


class Checks:
    def __init__(self):
        self.failures = []
        self.skipped = []

    def bound(self, what, error, limit):
        ok = error <= limit
        print(f"  {what}: {error:.3e} (bound {limit:g}){'' if ok else '  FAILED'}")
        if not ok:
            self.failures.append(f"{what}: {error:.3e} beyond {limit:g}")

    def holds(self, what, ok):
        print(f"  {what}: {'yes' if ok else 'no  FAILED'}")
        if not ok:
            self.failures.append(what)


CHECKS = Checks()


def write_lines(scratch, name, lines):
    with open(os.path.join(scratch, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def prepare(case, scratch, machine):
    """The case meshed, converted and prepared in scratch, with Machine.csv
    of the rows `machine` (each a list of fields)."""
    boundary.mesh(case, scratch)
    run([PROGRAMS["sheetmesh"], "case.msh"], scratch)
    boundary.write_sheets(case, scratch)
    write_machine(scratch, machine)
    run([PROGRAMS["sheetprep"]], scratch)


def write_machine(scratch, machine):
    write_lines(scratch, "Machine.csv",
                ["what,values"] + [",".join(str(v) for v in row) for row in machine])


def sweep(scratch, columns, points, options=()):
    """sheetsolve --sweep over points (angle, then the columns' currents);
    Model_sweep.csv's rows as dictionaries by column name (less units)."""
    write_lines(scratch, "Sweep.csv", [",".join(["angle"] + list(columns))] +
                [",".join(repr(float(v)) for v in point) for point in points])
    run([PROGRAMS["sheetsolve"], "--sweep", "Sweep.csv"] + list(options), scratch)
    with open(os.path.join(scratch, "Model_sweep.csv"), newline="") as f:
        lines = f.read().split("\r\n")
    header = [name.split(" (")[0] for name in lines[0].split(",")]
    return [{name: float(value) if value else None
             for name, value in zip(header, line.split(","))} for line in lines[1:] if line]


def summary_tables(scratch):
    """Model_summary.csv's tables, each a list of rows of fields; the first
    row its header."""
    with open(os.path.join(scratch, "Model_summary.csv"), newline="") as f:
        return [[line.split(",") for line in table.splitlines()]
                for table in f.read().split("\r\n\r\n") if table.strip()]


def table_with(tables, first):
    for table in tables:
        if table[0][0] == first:
            return {row[0]: row for row in table[1:]}
    raise RuntimeError(f"Model_summary.csv has no table of {first}")


def total_energy(tables):
    regions = tables[0]
    return float({row[0]: row for row in regions[1:]}["total"][5])


def probe(scratch, points):
    arguments = []
    for x, y in points:
        arguments += ["--probe", f"{x!r},{y!r}"]
    lines = run([PROGRAMS["sheetview"]] + arguments, scratch).stdout.split()
    return [(float(line.split(",")[3]), float(line.split(",")[4])) for line in lines]


def degrees_range(last, step):
    return [k * step for k in range(round(last / step) + 1)]


# A magnet turned in the band in a uniform field.

BAND_BR, BAND_B0, BAND_AREA = 1.0, 0.5, 20e-3 * 10e-3


def check_magnet():
    print("magnet in the band: torque against -M V B0 sin(angle)")
    case = Case("magnet in band", os.path.join(HERE, "magnet_in_band.geo"),
                {1: Region(br=(0.0, BAND_BR)), 2: Region(), 3: Region(), 4: Region()},
                prescribed=((11,), 0.0, -BAND_B0, 0.0))
    full = BAND_BR / MU0 * BAND_AREA * BAND_B0
    with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
        prepare(case, scratch, [["band", 3], ["moving", 1, 2]])
        rows = sweep(scratch, [], [[a] for a in degrees_range(90, 15)])
    worst = {"torque by the band": 0.0, "torque by virtual work": 0.0}
    for row in rows:
        exact = -full * math.sin(math.radians(row["angle"]))
        print(f"    {row['angle']:4g} deg: band {row['torque by the band']:.6g}, virtual work "
              f"{row['torque by virtual work']:.6g}, -M V B0 sin {exact:.6g} N m/m")
        for column in worst:
            worst[column] = max(worst[column], abs(row[column] - exact) / full)
    for column, error in worst.items():
        CHECKS.bound(f"{column} off by, relative to M V B0 = {full:.6g} N m/m", error, 1e-4)


# The slotless machine.

SLOTLESS_BR, SLOTLESS_TURNS, SLOTLESS_CURRENT = 1.2, 50, 10.0
PHASES = ["A", "C", "B"]  # the slots of a pole pitch: A go, C return, B go


def coil_rows(first_coil, coils):
    """Machine.csv's rows of three phases over `coils` slots, 3 a pole."""
    rows = [["winding", name, 0] for name in ("A", "B", "C")]
    for k in range(coils):
        go = (k % 3 != 1) == ((k // 3) % 2 == 0)
        rows.append(["coil", PHASES[k % 3], first_coil + k, SLOTLESS_TURNS,
                     "go" if go else "return"])
    return rows


def check_slotless():
    print("slotless stator: the torque with no current against the torque under load")
    regions = {1: Region(1000.0), 2: Region(), 3: Region(), 4: Region(), 5: Region(1000.0)}
    for k in range(4):
        regions[6 + k] = Region(1.05, br=((-1) ** k * SLOTLESS_BR, 0.0))
    for k in range(12):
        regions[10 + k] = Region()
    case = Case("slotless", os.path.join(HERE, "slotless.geo"), regions, zero=[101])
    machine = ([["band", 3], ["moving", 1, 2, 6, 7, 8, 9]] +
               [["magnet", 6 + k, 1] for k in range(4)] + coil_rows(10, 12))
    angles = degrees_range(90, 3)
    loaded_at = degrees_range(90, 6)
    i = SLOTLESS_CURRENT
    with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
        prepare(case, scratch, machine)
        started = time.monotonic()
        rows = sweep(scratch, ["A", "B", "C"],
                     [[a, 0, 0, 0] for a in angles] + [[a, i, -i / 2, -i / 2] for a in loaded_at])
        print(f"  {len(rows)} points in {time.monotonic() - started:.1f} s")
    idle, load = rows[:len(angles)], rows[len(angles):]
    for row in idle:
        print(f"    {row['angle']:4g} deg, no current: {row['torque by the band']:.3e} (band), "
              f"{row['torque by virtual work']:.3e} (virtual work) N m/m")
    for row in load:
        print(f"    {row['angle']:4g} deg, under load: {row['torque by the band']:.6g} (band), "
              f"{row['torque by virtual work']:.6g} (virtual work) N m/m")
    for column in ("torque by the band", "torque by virtual work"):
        loaded = max(abs(row[column]) for row in load)
        cogging = max(abs(row[column]) for row in idle)
        print(f"    {column}: largest under load ({i:g} A) {loaded:.6g} N m/m, "
              f"with no current {cogging:.3e} N m/m")
        CHECKS.bound(f"{column} with no current, relative to the largest under load",
                     cogging / loaded, 1e-4)


# The slotted machine against GetDP.

SLOTTED_BR, SLOTTED_IRON = 1.2, 1000.0
SLOT_PITCH, COGGING_STEP = 30.0, 2.5


def slotted_regions(poles, angle=0.0):
    """examples/machine/machine.geo's regions, the magnets parallel along
    their pole's axis (45 + 90 k degrees), turned by angle (degrees)."""
    regions = {1: Region(SLOTTED_IRON), 2: Region(SLOTTED_IRON), 3: Region(), 4: Region(),
               5: Region()}
    for k in range(poles):
        axis = math.radians(45 + 90 * k + angle)
        sign = (-1) ** k
        regions[6 + k] = Region(1.05, br=(sign * SLOTTED_BR * math.cos(axis),
                                          sign * SLOTTED_BR * math.sin(axis)))
    for k in range(3 * poles):
        regions[6 + poles + k] = Region()
    return regions


def slotted_sweep(poles, angles):
    link, zero = None, [101]
    if poles == 1:
        link, zero = (103, 102, (101, 102, 104), -1.0, math.pi / 2), [101, 104]
    case = Case(f"machine, {poles} of 4 poles", EXAMPLE_GEO, slotted_regions(poles),
                {"poles_modelled": poles}, zero=zero, link=link)
    machine = [["band", 4], ["moving", 1, 3] + [6 + k for k in range(poles)]]
    with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
        prepare(case, scratch, machine)
        started = time.monotonic()
        rows = sweep(scratch, [], [[a] for a in angles])
        nodes = len(boundary.read_model_nodes(os.path.join(scratch, "Model.msh")))
    print(f"  sheetsolve, {poles} of 4 poles: {nodes} nodes, {len(rows)} angles swept in "
          f"{time.monotonic() - started:.1f} s")
    return rows


def getdp_cogging(angles):
    """GetDP's torque on the rotor at each angle, the whole machine meshed
    with its rotor turned."""
    torques = []
    started = time.monotonic()
    for angle in angles:
        case = Case(f"turned {angle}", os.path.join(HERE, "machine_turned.geo"),
                    slotted_regions(4, angle), {"rotor_angle": angle}, zero=[101],
                    force_on=[1, 6, 7, 8, 9])
        with tempfile.TemporaryDirectory(prefix="machine-getdp-") as scratch:
            torques.append(boundary.solve(case, scratch).torque)
    print(f"  GetDP: {len(angles)} angles meshed and solved in {time.monotonic() - started:.1f} s")
    return torques


def check_slotted():
    print("slotted machine: cogging over a slot pitch, the quarter against the whole, "
          "and against GetDP")
    angles = degrees_range(SLOT_PITCH, COGGING_STEP)
    whole = slotted_sweep(4, angles)
    quarter = slotted_sweep(1, angles)
    band = [row["torque by the band"] for row in whole]
    work = [row["torque by virtual work"] for row in whole]
    peak = max(abs(t) for t in band)
    for column in ("torque by the band", "torque by virtual work"):
        CHECKS.bound(f"quarter's {column} against the whole's, relative to the peak",
                     max(abs(q[column] - w[column]) for q, w in zip(quarter, whole)) / peak, 1e-5)
    CHECKS.bound("whole: torque by virtual work against by the band, relative to the peak",
                 max(abs(a - b) for a, b in zip(work, band)) / peak, 3e-2)
    CHECKS.bound("whole: torque by the band at 30 degrees against at 0 (the period), "
                 "relative to the peak", abs(band[-1] - band[0]) / peak, 1e-2)
    if shutil.which("getdp") is None:
        print("  getdp is not installed (Debian package getdp): the comparison with it skipped")
        for a, t, w in zip(angles, band, work):
            print(f"    {a:5g} deg: band {t:.6g}, virtual work {w:.6g} N m/m")
        CHECKS.skipped.append("slotted machine against GetDP")
        return
    theirs = getdp_cogging(angles)
    for a, t, w, g in zip(angles, band, work, theirs):
        print(f"    {a:5g} deg: band {t:.6g}, virtual work {w:.6g}, GetDP {g:.6g} N m/m")
    their_peak = max(abs(t) for t in theirs)
    print(f"  peak: sheetsolve {peak:.6g} N m/m, GetDP {their_peak:.6g} N m/m")
    CHECKS.bound("peak against GetDP's, relative to GetDP's", abs(peak - their_peak) / their_peak,
                 2e-2)
    CHECKS.bound("largest difference over the curve, relative to GetDP's peak",
                 max(abs(t - g) for t, g in zip(band, theirs)) / their_peak, 5e-2)
    mean_t, mean_g = sum(band) / len(band), sum(theirs) / len(theirs)
    covariance = sum((t - mean_t) * (g - mean_g) for t, g in zip(band, theirs))
    correlation = covariance / math.sqrt(sum((t - mean_t) ** 2 for t in band) *
                                         sum((g - mean_g) ** 2 for g in theirs))
    CHECKS.bound("1 - the correlation of the two curves", 1 - correlation, 2e-3)
    CHECKS.bound("GetDP: torque at 30 degrees against at 0, relative to its peak",
                 abs(theirs[-1] - theirs[0]) / their_peak, 1e-2)


# Radial magnetisation against parallel segments.

SEGMENT_BR = 1.2
SEGMENT_POINTS = [(25 * math.cos(math.radians(a)), 25 * math.sin(math.radians(a)))
                  for a in (0, 17, 33, 45)] + [(22 * math.cos(math.radians(21)),
                                                22 * math.sin(math.radians(21))),
                                               (10, 3), (30, 0)]


def segmented(segments, radial, scratch):
    """Energy and B at the points of the arc magnet as `segments` regions,
    radial (one region turning with the polar angle) or each along its
    mid-angle."""
    regions = {1: Region(1000.0), 2: Region()}
    for g in range(segments):
        axis = 0.0 if radial else math.radians(-40 + (g + 0.5) * 80 / segments)
        regions[3 + g] = Region(1.05, br=(SEGMENT_BR * math.cos(axis),
                                          SEGMENT_BR * math.sin(axis)))
    case = Case(f"arc magnet, {segments} segments", os.path.join(HERE, "segmented_magnet.geo"),
                regions, {"segments": segments}, zero=[101])
    prepare(case, scratch, [["magnet", 3, 1]] if radial else [])
    run([PROGRAMS["sheetsolve"]], scratch)
    return total_energy(summary_tables(scratch)), probe(scratch, SEGMENT_POINTS)


def check_segments():
    print("radial magnet against parallel segments")
    with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
        energy, b = segmented(1, True, scratch)
    print(f"  radial: energy {energy:.8g} J/m, B at the points "
          + ", ".join(f"({x:.4f}, {y:.4f})" for x, y in b) + " T")
    size = max(math.hypot(*v) for v in b)
    apart_b, apart_energy = [], []
    for segments in (4, 8, 16, 32):
        with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
            e, v = segmented(segments, False, scratch)
        apart_b.append(max(math.hypot(p[0] - q[0], p[1] - q[1]) for p, q in zip(v, b)) / size)
        apart_energy.append(abs(e - energy) / energy)
        print(f"    {segments:2d} segments: energy {e:.8g} J/m, off by {apart_energy[-1]:.3e}; "
              f"B off by {apart_b[-1]:.3e} of the largest |B|")
    CHECKS.holds("B and energy nearer the radial magnet's with every doubling of the segments",
                 all(b1 < b0 for b0, b1 in zip(apart_b, apart_b[1:])) and
                 all(e1 < e0 for e0, e1 in zip(apart_energy, apart_energy[1:])))
    CHECKS.bound("32 segments: B off the radial magnet's, relative to the largest |B|",
                 apart_b[-1], 2e-3)
    CHECKS.bound("32 segments: energy off the radial magnet's, relative to it",
                 apart_energy[-1], 3e-4)


# A current sweep on the C-core.

CORE_TURNS = 100
CORE_CURRENTS = [-20.0, -2.5, 0.0, 0.5, 5.0, 12.5, 20.0]


def check_c_core():
    print("C-core: a current sweep against single solves")
    regions = {1: Region(), 2: Region(1000.0), 3: Region(1000.0)}
    for t in range(4, 8):
        regions[t] = Region()
    case = Case("C-core", os.path.join(HERE, "..", "boundary", "c_core.geo"), regions,
                {"half": 0}, zero=[10])
    sides = [["coil", "W", t, CORE_TURNS, "return" if t % 2 == 0 else "go"] for t in range(4, 8)]
    with tempfile.TemporaryDirectory(prefix="machine-") as scratch:
        prepare(case, scratch, [["winding", "W", 1.0]] + sides)
        rows = sweep(scratch, ["W"], [[0.0, i] for i in CORE_CURRENTS])
        single = []
        for i in CORE_CURRENTS:
            write_machine(scratch, [["winding", "W", repr(i)]] + sides)
            run([PROGRAMS["sheetsolve"]], scratch)
            tables = summary_tables(scratch)
            winding = table_with(tables, "winding")["W"]
            inductance = float(winding[3]) if winding[3] else None  # none at 0 A
            single.append((float(winding[2]), inductance, total_energy(tables)))
    largest = max(abs(row["flux linkage W"]) for row in rows)
    worst_psi, worst_l = 0.0, 0.0
    for i, row, (psi, inductance, energy) in zip(CORE_CURRENTS, rows, single):
        print(f"    {i:6g} A: flux linkage swept {row['flux linkage W']:.12g}, single "
              f"{psi:.12g} Wb/m; energy {energy:.12g} J/m", end="")
        worst_psi = max(worst_psi, abs(row["flux linkage W"] - psi) / largest)
        if i == 0:
            print()
            continue
        by_energy = 2 * energy / i ** 2
        print(f"; L {inductance:.12g}, 2 W / I^2 {by_energy:.12g} H/m")
        worst_l = max(worst_l, abs(inductance - by_energy) / by_energy)
    CHECKS.bound("swept flux linkage against the single solves', relative to the largest",
                 worst_psi, 1e-9)
    CHECKS.bound("inductance against 2 W / I^2, relative", worst_l, 1e-9)


GROUPS = {"magnet": check_magnet, "slotless": check_slotless, "slotted": check_slotted,
          "segments": check_segments, "c_core": check_c_core}


def main():
    arguments = sys.argv[1:]
    names = arguments[4:] or list(GROUPS)
    unknown = [n for n in names if n not in GROUPS]
    if len(arguments) < 4 or unknown:
        sys.exit(f"usage: run_machine_cases.py SHEETMESH SHEETPREP SHEETSOLVE SHEETVIEW "
                 f"[{' '.join(GROUPS)}]" + (f": unknown {' '.join(unknown)}" if unknown else ""))
    PROGRAMS.update(zip(("sheetmesh", "sheetprep", "sheetsolve", "sheetview"),
                        (os.path.abspath(path) for path in arguments[:4])))
    started = time.monotonic()
    for name in names:
        try:
            GROUPS[name]()
        except (OSError, RuntimeError) as error:
            print(f"{name}: {error}")
            CHECKS.failures.append(f"{name}: not run")
    print(f"{len(names)} groups in {time.monotonic() - started:.1f} s")
    for failure in CHECKS.failures:
        print(f"FAILED: {failure}")
    if CHECKS.failures:
        sys.exit(1)
    for skipped in CHECKS.skipped:
        print(f"skipped: {skipped}")
    sys.exit(SKIPPED if CHECKS.skipped else 0)


if __name__ == "__main__":
    main()
