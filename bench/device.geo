// The solve benchmark's device: the C-core of tests/getdp/c_core.geo (an iron
// core with an air gap across its right limb, a coil about its left limb)
// with a permanent magnet block in the window, in a disk of air, in
// millimetres: physical surface 1 the air, 2 the core, 3 and 4 the coil's
// sides, 5 the magnet; physical line 10 the outer circle. The mesh is sized by
// h in the core, the coil and the magnet, h_out at the outer circle; gmsh's
// -clscale scales both, which sets the node count.
DefineConstant[gap = 2, R = 120, h = 1.5, h_out = 12];
g = gap / 2;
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
// Rectangles x0 < x < x1, y0 < y < y1: the coil's two sides, then the magnet.
boxes[] = {-14, -8, -10, 10,  -38, -32, -10, 10,  0, 10, -6, 6};
For b In {0 : 2}
  x0 = boxes[4 * b]; x1 = boxes[4 * b + 1]; y0 = boxes[4 * b + 2]; y1 = boxes[4 * b + 3];
  p = newp;
  Point(p) = {x0, y0, 0, h};
  Point(p + 1) = {x1, y0, 0, h};
  Point(p + 2) = {x1, y1, 0, h};
  Point(p + 3) = {x0, y1, 0, h};
  l = newl;
  For k In {0 : 3}
    Line(l + k) = {p + k, p + (k + 1) % 4};
  EndFor
  box_loop[b] = newll;
  Curve Loop(box_loop[b]) = {l : l + 3};
  Plane Surface(3 + b) = {box_loop[b]};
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
Plane Surface(1) = {outer_loop, 1, box_loop[0], box_loop[1], box_loop[2]};

Physical Surface("air", 1) = {1};
Physical Surface("core", 2) = {2};
Physical Surface("coil in", 3) = {3};
Physical Surface("coil out", 4) = {4};
Physical Surface("magnet", 5) = {5};
Physical Line("outer", 10) = {c : c + 3};
