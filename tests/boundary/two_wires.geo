// Two round wires of radius a, their centres d apart at (-d/2, 0) and
// (d/2, 0), in air, in millimetres: an air disk of radius R1 = 1.5 d about
// the origin and round it the annulus R1 < r < R2 = 3 d, which an open
// boundary maps to infinity (a shell transformation) and which is plain air
// when the rim is held at zero instead.
//
// Physical surfaces: 1 the wire at x = d/2 ("wire go"), 2 the wire at
// x = -d/2 ("wire return"), 3 the air disk, 4 the annulus ("shell").
// Physical curve 11 "rim", the circle r = R2 = rim d. Mesh size h at the
// wires, h_air at R1, h_rim at R2; quads = 1 recombines the mesh into
// quadrilaterals. (A larger rim, with a coarser h_rim, makes the large air
// box that bench/boundary_bench holds against the shell.)
DefineConstant[a = 2, d = 20, h = 0.4, h_air = 2.5, quads = 0, rim = 3, h_rim = 2.5];
R1 = 1.5 * d; R2 = rim * d;
Point(1) = {0, 0, 0, h_air};
// Circles: the two wires, then R1 and R2 about the origin.
centres[] = {d / 2, -d / 2, 0, 0};
radii[] = {a, a, R1, R2};
sizes[] = {h, h, h_air, h_rim};
For k In {0 : 3}
  c = newp;
  Point(c) = {centres[k], 0, 0, sizes[k]};
  p = newp;
  Point(p) = {centres[k] + radii[k], 0, 0, sizes[k]};
  Point(p + 1) = {centres[k], radii[k], 0, sizes[k]};
  Point(p + 2) = {centres[k] - radii[k], 0, 0, sizes[k]};
  Point(p + 3) = {centres[k], -radii[k], 0, sizes[k]};
  l = newc;
  For i In {0 : 3}
    Circle(l + i) = {p + i, c, p + (i + 1) % 4};
  EndFor
  circle[k] = l;
  loops[k] = newll;
  Curve Loop(loops[k]) = {l : l + 3};
EndFor
Plane Surface(1) = {loops[0]};
Plane Surface(2) = {loops[1]};
Plane Surface(3) = {loops[2], loops[0], loops[1]};
Plane Surface(4) = {loops[3], loops[2]};
Physical Surface("wire go", 1) = {1};
Physical Surface("wire return", 2) = {2};
Physical Surface("air", 3) = {3};
Physical Surface("shell", 4) = {4};
Physical Curve("rim", 11) = {circle[3] : circle[3] + 3};
Mesh.RecombineAll = quads;
