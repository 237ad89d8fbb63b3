// Up to three small disks (physical surfaces 1 to n: disk k of radius ak
// about (xk, yk)) in a disk of air of radius R about the origin (group n + 1).
// With axisymmetric = 1 the air is the half disk x >= 0 (x is r, y is z).
// With iron = 1 (planar) the air's lower half y < 0 is group n + 2 instead,
// the disks all above it. Meshed with size h at the disks' centres, growing
// by `growth` times the distance from the nearest, up to h_out; recombined
// into quadrilaterals (mostly) when quads = 1.
DefineConstant[n = 2, x1 = -0.05, y1 = 0, a1 = 0.005, x2 = 0.05, y2 = 0, a2 = 0.005, x3 = 0,
                y3 = 0, a3 = 0.005, R = 1, h = 0.001, h_out = 0.1, growth = 0.1,
                axisymmetric = 0, iron = 0, quads = 0];
xs[] = {x1, x2, x3};
ys[] = {y1, y2, y3};
as[] = {a1, a2, a3};
For k In {0 : n - 1}
  p = newp;
  Point(p) = {xs[k], ys[k], 0, h};
  Point(p + 1) = {xs[k] + as[k], ys[k], 0, h};
  Point(p + 2) = {xs[k], ys[k] + as[k], 0, h};
  Point(p + 3) = {xs[k] - as[k], ys[k], 0, h};
  Point(p + 4) = {xs[k], ys[k] - as[k], 0, h};
  c = newc;
  For j In {0 : 3}
    Circle(c + j) = {p + 1 + j, p, p + 1 + (j + 1) % 4};
  EndFor
  disk_loop[k] = newll;
  Curve Loop(disk_loop[k]) = {c : c + 3};
  Plane Surface(k + 1) = {disk_loop[k]};
  Physical Surface(k + 1) = {k + 1};
EndFor
o = newp;
Point(o) = {0, 0, 0, h_out};
Point(o + 1) = {R, 0, 0, h_out};
Point(o + 2) = {0, R, 0, h_out};
Point(o + 3) = {-R, 0, 0, h_out};
Point(o + 4) = {0, -R, 0, h_out};
c = newc;
If (axisymmetric == 1)
  Circle(c) = {o + 4, o, o + 1};
  Circle(c + 1) = {o + 1, o, o + 2};
  Line(c + 2) = {o + 2, o};
  Line(c + 3) = {o, o + 4};
  outer = newll;
  Curve Loop(outer) = {c : c + 3};
  Plane Surface(n + 1) = {outer, disk_loop[]};
ElseIf (iron == 1)
  For j In {0 : 3}
    Circle(c + j) = {o + 1 + j, o, o + 1 + (j + 1) % 4};
  EndFor
  Line(c + 4) = {o + 3, o + 1};
  upper = newll;
  Curve Loop(upper) = {c, c + 1, c + 4};
  Plane Surface(n + 1) = {upper, disk_loop[]};
  lower = newll;
  Curve Loop(lower) = {c + 2, c + 3, -(c + 4)};
  Plane Surface(n + 2) = {lower};
  Physical Surface(n + 2) = {n + 2};
Else
  For j In {0 : 3}
    Circle(c + j) = {o + 1 + j, o, o + 1 + (j + 1) % 4};
  EndFor
  outer = newll;
  Curve Loop(outer) = {c : c + 3};
  Plane Surface(n + 1) = {outer, disk_loop[]};
EndIf
Physical Surface(n + 1) = {n + 1};
// The size grows with the distance from the nearest disk's centre.
nearest = Sprintf("Sqrt((x - (%g))^2 + (y - (%g))^2)", xs[0], ys[0]);
For k In {1 : n - 1}
  nearest = StrCat("Min(", nearest, Sprintf(", Sqrt((x - (%g))^2 + (y - (%g))^2))", xs[k], ys[k]));
EndFor
Field[1] = MathEval;
Field[1].F = StrCat(Sprintf("Min(%g + %g * ", h, growth), nearest, Sprintf(", %g)", h_out));
Background Field = 1;
Mesh.CharacteristicLengthExtendFromBoundary = 0;
Mesh.CharacteristicLengthFromPoints = 0;
If (quads == 1)
  Recombine Surface{:};
  // Gmsh's simple recombination: Blossom takes long on fine meshes.
  Mesh.RecombinationAlgorithm = 0;
EndIf
