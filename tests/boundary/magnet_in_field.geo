// A rectangular magnet, w by t, at the centre of a square box of air of
// side L, in millimetres. The magnet's body stays put: the angle of its
// magnetisation is the region's direction (Ana.csv), not the mesh's, so
// that one mesh serves every angle. The box's four sides are where the
// potential is prescribed, A = A0 + A1 x + A2 y (A = -B0 x: a uniform B0
// along y).
//
// Physical surfaces: 1 the magnet, 2 the air. Physical curves: 11
// "bottom", 12 "right", 13 "top", 14 "left". Mesh size h in the magnet,
// h_box at the box; quads = 1 recombines the mesh into quadrilaterals.
DefineConstant[w = 20, t = 10, L = 100, h = 0.8, h_box = 5, quads = 0];
// Rectangles: the magnet, then the box.
half_sizes[] = {w / 2, t / 2, L / 2, L / 2};
sizes[] = {h, h_box};
For b In {0 : 1}
  x = half_sizes[2 * b]; y = half_sizes[2 * b + 1];
  p = newp;
  Point(p) = {-x, -y, 0, sizes[b]};
  Point(p + 1) = {x, -y, 0, sizes[b]};
  Point(p + 2) = {x, y, 0, sizes[b]};
  Point(p + 3) = {-x, y, 0, sizes[b]};
  l = newc;
  For k In {0 : 3}
    Line(l + k) = {p + k, p + (k + 1) % 4};
  EndFor
  sides[b] = l;
  loops[b] = newll;
  Curve Loop(loops[b]) = {l : l + 3};
EndFor
Plane Surface(1) = {loops[0]};
Plane Surface(2) = {loops[1], loops[0]};
Physical Surface("magnet", 1) = {1};
Physical Surface("air", 2) = {2};
Physical Curve("bottom", 11) = {sides[1]};
Physical Curve("right", 12) = {sides[1] + 1};
Physical Curve("top", 13) = {sides[1] + 2};
Physical Curve("left", 14) = {sides[1] + 3};
Mesh.RecombineAll = quads;
