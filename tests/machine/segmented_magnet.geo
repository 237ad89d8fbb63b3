// An arc magnet on an iron disc, in millimetres: the disc r < 20, the
// magnet 20 < r < 24 over -40 < angle < 40 degrees, in air out to r = 60.
// The magnet is drawn as 32 pieces of 2.5 degrees, gathered into `segments`
// regions of equal angle (a divisor of 32): every grouping has the same mesh.
//
// Physical surfaces: 1 the disc, 2 the air, 3 to 2 + segments the magnet's
// segments in order of angle. Physical curve 101 "outer" (r = 60).
DefineConstant[segments = 1, h = 0.5, h_out = 5];
pieces = 32;
If(pieces % segments != 0)
  Error("segments must divide %g", pieces);
  Abort;
EndIf
deg = Pi / 180;
r_disc = 20; r_magnet = 24; r_out = 60;
from = -40; step = 80 / pieces;

centre = newp;
Point(centre) = {0, 0, 0, 2 * h};
For i In {0 : pieces}
  a = (from + i * step) * deg;
  inner[i] = newp;
  Point(inner[i]) = {r_disc * Cos(a), r_disc * Sin(a), 0, h};
  outer[i] = newp;
  Point(outer[i]) = {r_magnet * Cos(a), r_magnet * Sin(a), 0, h};
  side[i] = newc;
  Line(side[i]) = {inner[i], outer[i]};
EndFor
For i In {0 : pieces - 1}
  inner_arc[i] = newc;
  Circle(inner_arc[i]) = {inner[i], centre, inner[i + 1]};
  outer_arc[i] = newc;
  Circle(outer_arc[i]) = {outer[i], centre, outer[i + 1]};
  Curve Loop(100 + i) = {inner_arc[i], side[i + 1], -outer_arc[i], -side[i]};
  Plane Surface(100 + i) = {100 + i};
EndFor
// The disc's rest of the circle, from 40 round to -40 degrees, in two arcs.
far = newp;
Point(far) = {-r_disc, 0, 0, 2 * h};
back_0 = newc;
Circle(back_0) = {inner[pieces], centre, far};
back_1 = newc;
Circle(back_1) = {far, centre, inner[0]};
Curve Loop(1) = {inner_arc[], back_0, back_1};
Plane Surface(1) = {1};
For q In {0 : 3}
  rim[q] = newp;
  Point(rim[q]) = {r_out * Cos(q * Pi / 2), r_out * Sin(q * Pi / 2), 0, h_out};
EndFor
For q In {0 : 3}
  rim_arc[q] = newc;
  Circle(rim_arc[q]) = {rim[q], centre, rim[(q + 1) % 4]};
EndFor
Curve Loop(2) = {rim_arc[]};
// The disc and magnet's outline, counter-clockwise.
Curve Loop(3) = {side[0], outer_arc[], -side[pieces], back_0, back_1};
Plane Surface(2) = {2, 3};

Physical Surface("disc", 1) = {1};
Physical Surface("air", 2) = {2};
per = pieces / segments;
For g In {0 : segments - 1}
  Physical Surface(Sprintf("segment %g", g + 1), 3 + g) = {100 + g * per : 100 + (g + 1) * per - 1};
EndFor
Physical Curve("outer", 101) = {rim_arc[]};
