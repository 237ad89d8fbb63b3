// Concentric disks about the origin, each ring a physical surface group:
// group 1 the disk r < r1, group 2 the ring r1 < r < r2, and so on out to R,
// the outer boundary. Radii left at 0 are not there. Meshed with size h
// (size h_out at R); recombined into quadrilaterals (mostly) when quads = 1.
DefineConstant[r1 = 0.01, r2 = 0, r3 = 0, R = 0.1, h = 0.004, h_out = 0, quads = 0];
If (h_out == 0)
  h_out = h;
EndIf
radii[] = {r1};
If (r2 > 0)
  radii[] += {r2};
EndIf
If (r3 > 0)
  radii[] += {r3};
EndIf
radii[] += {R};
Point(1) = {0, 0, 0, h};
For k In {0 : #radii[] - 1}
  r = radii[k];
  size = (k == #radii[] - 1) ? h_out : h;
  p = newp;
  Point(p) = {r, 0, 0, size};
  Point(p + 1) = {0, r, 0, size};
  Point(p + 2) = {-r, 0, 0, size};
  Point(p + 3) = {0, -r, 0, size};
  c = newc;
  Circle(c) = {p, 1, p + 1};
  Circle(c + 1) = {p + 1, 1, p + 2};
  Circle(c + 2) = {p + 2, 1, p + 3};
  Circle(c + 3) = {p + 3, 1, p};
  loops[k] = newll;
  Curve Loop(loops[k]) = {c, c + 1, c + 2, c + 3};
  s = news;
  If (k == 0)
    Plane Surface(s) = {loops[k]};
  Else
    Plane Surface(s) = {loops[k], loops[k - 1]};
  EndIf
  Physical Surface(k + 1) = {s};
  If (quads == 1)
    Recombine Surface{s};
  EndIf
EndFor
// Gmsh's simple recombination: Blossom takes long on fine meshes.
Mesh.RecombinationAlgorithm = 0;
