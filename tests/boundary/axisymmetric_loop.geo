// A loop: a coil of small rectangular section r1 < r < r2, z1 < z < z2 in
// air, axisymmetric about the y axis (x is r >= 0, y is z), in
// millimetres: an air half disk of radius R1 about the origin and round it
// the half annulus R1 < r < R2 ("shell"), which an open boundary maps to
// infinity and which is plain air when the rim is held at zero instead.
//
// Physical surfaces: 1 the coil, 2 the air half disk, 3 the shell.
// Physical curves: 11 "rim" (the half circle of radius R2), 12 "axis"
// (x = 0, from -R2 to R2). Mesh size h at the coil, h_axis along the axis
// within R1, h_air at R1 and R2.
DefineConstant[r1 = 9.5, r2 = 10.5, z1 = -0.5, z2 = 0.5, R1 = 30, R2 = 60,
               h = 0.25, h_axis = 1, h_air = 2.5];
Point(1) = {r1, z1, 0, h};
Point(2) = {r2, z1, 0, h};
Point(3) = {r2, z2, 0, h};
Point(4) = {r1, z2, 0, h};
For k In {1 : 4}
  Line(k) = {k, k % 4 + 1};
EndFor
Curve Loop(1) = {1 : 4};
Plane Surface(1) = {1};
Point(5) = {0, 0, 0, h_axis};
// The half circles R1 (points 6 to 8) and R2 (9 to 11), from -y through +x to +y.
For k In {0 : 1}
  R = (k == 0) ? R1 : R2;
  Point(6 + 3 * k) = {0, -R, 0, (k == 0) ? h_axis : h_air};
  Point(7 + 3 * k) = {R, 0, 0, h_air};
  Point(8 + 3 * k) = {0, R, 0, (k == 0) ? h_axis : h_air};
  Circle(5 + 2 * k) = {6 + 3 * k, 5, 7 + 3 * k};
  Circle(6 + 2 * k) = {7 + 3 * k, 5, 8 + 3 * k};
EndFor
Line(9) = {8, 5};     // the axis within R1, down
Line(10) = {5, 6};
Line(11) = {11, 8};   // the axis in the shell, above
Line(12) = {6, 9};    // and below
Curve Loop(2) = {5, 6, 9, 10};
Plane Surface(2) = {2, 1};
Curve Loop(3) = {7, 8, 11, -6, -5, 12};
Plane Surface(3) = {3};
Physical Surface("coil", 1) = {1};
Physical Surface("air", 2) = {2};
Physical Surface("shell", 3) = {3};
Physical Curve("rim", 11) = {7, 8};
Physical Curve("axis", 12) = {11, 9, 10, 12};
