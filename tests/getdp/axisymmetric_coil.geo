// A coil of rectangular section r1 < r < r2, z1 < z < z2 in air, for an
// axisymmetric model (x is r, y is z), in millimetres: physical surface 1
// the coil, 2 the air, the half disk r >= 0 of radius R; physical line 10
// the whole outer boundary, the arc and the axis. Mesh size h at the coil,
// h_out at R; quads = 1 recombines the whole mesh into quadrilaterals.
DefineConstant[r1 = 20, r2 = 30, z1 = -10, z2 = 10, R = 150, h = 1.2, h_out = 12, quads = 0];
Point(1) = {r1, z1, 0, h};
Point(2) = {r2, z1, 0, h};
Point(3) = {r2, z2, 0, h};
Point(4) = {r1, z2, 0, h};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4};
Plane Surface(1) = {1};
Point(5) = {0, 0, 0, h};
Point(6) = {0, -R, 0, h_out};
Point(7) = {R, 0, 0, h_out};
Point(8) = {0, R, 0, h_out};
Circle(5) = {6, 5, 7};
Circle(6) = {7, 5, 8};
Line(7) = {8, 5};
Line(8) = {5, 6};
Curve Loop(2) = {5, 6, 7, 8};
Plane Surface(2) = {2, 1};
Physical Surface("coil", 1) = {1};
Physical Surface("air", 2) = {2};
Physical Line("outer", 10) = {5, 6, 7, 8};
Mesh.RecombineAll = quads;
