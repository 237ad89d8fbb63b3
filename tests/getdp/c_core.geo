// An iron C-core, 60 mm square with a 30 mm window and an air gap across its
// right limb, with a coil about its left limb, in a disk of air, in
// millimetres: physical surface 1 the air (the window and the gap with it),
// 2 the core, 3 the coil's side in the window, 4 its side outside; physical
// line 10 the outer circle. Mesh size h in the core and the coil, h_out at
// the outer circle.
DefineConstant[gap = 2, R = 120, h = 1.5, h_out = 12];
g = gap / 2;
// The core's outline, once round.
core_xy[] = {30, g,  30, 30,  -30, 30,  -30, -30,  30, -30,  30, -g,
             15, -g,  15, -15,  -15, -15,  -15, 15,  15, 15,  15, g};
n = #core_xy[] / 2;
For k In {0 : n - 1}
  Point(1 + k) = {core_xy[2 * k], core_xy[2 * k + 1], 0, h};
EndFor
For k In {0 : n - 1}
  Line(1 + k) = {1 + k, 1 + (k + 1) % n};
EndFor
Curve Loop(1) = {1 : n};
Plane Surface(2) = {1};
// The coil's two sides: x0 < x < x0 + 6, -10 < y < 10.
For side In {0 : 1}
  x0 = (side == 0) ? -14 : -38;
  p = newp;
  Point(p) = {x0, -10, 0, h};
  Point(p + 1) = {x0 + 6, -10, 0, h};
  Point(p + 2) = {x0 + 6, 10, 0, h};
  Point(p + 3) = {x0, 10, 0, h};
  l = newl;
  Line(l) = {p, p + 1};
  Line(l + 1) = {p + 1, p + 2};
  Line(l + 2) = {p + 2, p + 3};
  Line(l + 3) = {p + 3, p};
  coil_loop[side] = newll;
  Curve Loop(coil_loop[side]) = {l : l + 3};
  Plane Surface(3 + side) = {coil_loop[side]};
EndFor
p = newp;
Point(p) = {0, 0, 0, h_out};
Point(p + 1) = {R, 0, 0, h_out};
Point(p + 2) = {0, R, 0, h_out};
Point(p + 3) = {-R, 0, 0, h_out};
Point(p + 4) = {0, -R, 0, h_out};
c = newc;
For k In {0 : 3}
  Circle(c + k) = {p + 1 + k, p, p + 1 + (k + 1) % 4};
EndFor
outer_loop = newll;
Curve Loop(outer_loop) = {c : c + 3};
Plane Surface(1) = {outer_loop, 1, coil_loop[0], coil_loop[1]};

Physical Surface("air", 1) = {1};
Physical Surface("core", 2) = {2};
Physical Surface("coil in", 3) = {3};
Physical Surface("coil out", 4) = {4};
Physical Line("outer", 10) = {c : c + 3};
