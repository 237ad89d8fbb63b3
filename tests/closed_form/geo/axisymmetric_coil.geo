// A coil of rectangular section r1 < r < r2, z1 < z < z2 (physical group 1)
// in the half disk r >= 0 of radius R about the origin (group 2), for an
// axisymmetric model: x is r, y is z. Meshed with size h near the coil,
// growing by `growth` times the distance from the coil's centre, up to h_out.
DefineConstant[r1 = 0.02, r2 = 0.03, z1 = -0.01, z2 = 0.01, R = 0.5, h = 0.002, h_out = 0.05,
                growth = 0.05];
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
Physical Surface(1) = {1};
Physical Surface(2) = {2};
// The size grows with the distance from the coil's centre.
Field[1] = MathEval;
Field[1].F = Sprintf("Min(%g + %g * Sqrt((x - %g)^2 + (y - %g)^2), %g)", h, growth,
                     (r1 + r2) / 2, (z1 + z2) / 2, h_out);
Background Field = 1;
Mesh.CharacteristicLengthExtendFromBoundary = 0;
