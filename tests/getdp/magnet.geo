// A permanent magnet block, 20 mm by 10 mm, below an iron plate, in a disk
// of air, in millimetres: physical surface 1 the air, 2 the magnet, 3 the
// plate; physical line 10 the outer circle. Mesh size h in the magnet and
// the plate, h_out at the outer circle.
DefineConstant[R = 80, h = 1, h_out = 8];
// Rectangles x0 < x < x1, y0 < y < y1: the magnet, then the plate.
boxes[] = {-10, 10, -5, 5,  -20, 20, 8, 14};
For b In {0 : 1}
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
  Plane Surface(2 + b) = {box_loop[b]};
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
Plane Surface(1) = {outer_loop, box_loop[0], box_loop[1]};

Physical Surface("air", 1) = {1};
Physical Surface("magnet", 2) = {2};
Physical Surface("plate", 3) = {3};
Physical Line("outer", 10) = {c : c + 3};
