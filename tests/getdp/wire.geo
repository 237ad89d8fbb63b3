// A round wire (radius a) in a disk of air (radius R), in millimetres:
// physical surface 1 the wire, 2 the air, physical line 10 the outer circle
// (where GetDP holds the potential at zero). Mesh size h at the wire,
// h_out at R; quads = 1 recombines the whole mesh into quadrilaterals.
DefineConstant[a = 5, R = 50, h = 0.8, h_out = 4, quads = 0];
Point(1) = {0, 0, 0, h};
For k In {0 : 1}
  r = (k == 0) ? a : R;
  size = (k == 0) ? h : h_out;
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
  circle[k] = c;
  loops[k] = newll;
  Curve Loop(loops[k]) = {c, c + 1, c + 2, c + 3};
EndFor
Plane Surface(1) = {loops[0]};
Plane Surface(2) = {loops[1], loops[0]};
Physical Surface("wire", 1) = {1};
Physical Surface("air", 2) = {2};
Physical Line("outer", 10) = {circle[1] : circle[1] + 3};
Mesh.RecombineAll = quads;
