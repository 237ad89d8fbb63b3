// A C-core electromagnet, symmetric about x = 0, with its armature, in
// millimetres: an iron U of outer width 60 (x from -30 to 30) whose yoke
// spans 30 < y < 40 and whose legs (15 < |x| < 30) end at y = 2, above an
// iron armature (|x| < 30, -10 < y < 0) across an air gap of 2; a coil
// about each leg (sides 7 < |x| < 13 and 32 < |x| < 38, 8 < y < 26), the
// whole in an air disk of radius R about the origin.
//
// half = 1 models x > 0 only: the cut x = 0 is a plane of symmetry across
// which the flux passes straight (A is even in x), a free (natural)
// boundary. half = 0 is the whole, meshed as the half and its mirror image
// (Periodic Surface), so that both have the same nodes where they overlap.
//
// Physical surfaces: 1 air, 2 core, 3 armature, 4 the coil side at
// 7 < x < 13, 5 the side at 32 < x < 38; in the whole also 6 the side at
// -13 < x < -7 and 7 the side at -38 < x < -32. Physical curves: 10
// "outer" (the circle, or the half circle x > 0), and in the half 11
// "symmetry" (x = 0). Mesh size h in the iron and coils, h_gap in the gap,
// h_out at R; quads = 1 recombines the mesh into quadrilaterals.
DefineConstant[half = 0, R = 120, h = 1.5, h_gap = 0.7, h_out = 12, quads = 0];
// Polygons, counter-clockwise: the core's half, the armature's half, the coil sides.
polygons[] = {6, 0, 30, 15, 30, 15, 2, 30, 2, 30, 40, 0, 40,
              4, 0, -10, 30, -10, 30, 0, 0, 0,
              4, 7, 8, 13, 8, 13, 26, 7, 26,
              4, 32, 8, 38, 8, 38, 26, 32, 26};
at = 0;
For s In {0 : 3}
  n = polygons[at];
  p0 = newp;
  For k In {0 : n - 1}
    x = polygons[at + 1 + 2 * k]; y = polygons[at + 2 + 2 * k];
    size = h;
    If(y <= 2 && x >= 15)
      size = h_gap;  // the gap's faces
    EndIf
    Point(p0 + k) = {x, y, 0, size};
  EndFor
  l0 = newc;
  For k In {0 : n - 1}
    Line(l0 + k) = {p0 + k, p0 + (k + 1) % n};
  EndFor
  first_line[s] = l0;
  loops[s] = newll;
  Curve Loop(loops[s]) = {l0 : l0 + n - 1};
  Plane Surface(2 + s) = {loops[s]};
  at += 1 + 2 * n;
EndFor
// The air's half: the half circle, the symmetry line with its gaps between
// the core (x = 0 from 30 to 40) and the armature (x = 0 from -10 to 0).
o = newp;
Point(o) = {0, -R, 0, h_out};
Point(o + 1) = {R, 0, 0, h_out};
Point(o + 2) = {0, R, 0, h_out};
Point(o + 3) = {0, 0, 0, h_out};
c = newc;
Circle(c) = {o, o + 3, o + 1};
Circle(c + 1) = {o + 1, o + 3, o + 2};
// The core's points 1 to 6 run from (0, 30) round to (0, 40), the
// armature's 7 to 10 from (0, -10) round to (0, 0): the air's outline goes
// down x = 0 and round the outside of each.
Line(c + 2) = {o + 2, 6};          // (0, R) to (0, 40)
Line(c + 3) = {1, 10};             // (0, 30) to (0, 0)
Line(c + 4) = {7, o};              // (0, -10) to (0, -R)
core = first_line[0]; armature = first_line[1];
Curve Loop(100) = {c, c + 1, c + 2, -(core + 4), -(core + 3), -(core + 2), -(core + 1), -core,
                   c + 3, -(armature + 2), -(armature + 1), -armature, c + 4};
Plane Surface(1) = {100, loops[2], loops[3]};
right[] = {1, 2, 3, 4, 5};
If(half)
  Physical Surface("air", 1) = {1};
  Physical Surface("core", 2) = {2};
  Physical Surface("armature", 3) = {3};
  Physical Surface("coil inner", 4) = {4};
  Physical Surface("coil outer", 5) = {5};
  Physical Curve("outer", 10) = {c, c + 1};
  Physical Curve("symmetry", 11) = {c + 2, core + 5, c + 3, armature + 3, c + 4};
Else
  left[] = Symmetry {1, 0, 0, 0} { Duplicata { Surface{right[]}; } };
  Coherence;
  For i In {0 : 4}
    Periodic Surface {left[i]} = {right[i]} Affine {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EndFor
  Physical Surface("air", 1) = {1, left[0]};
  Physical Surface("core", 2) = {2, left[1]};
  Physical Surface("armature", 3) = {3, left[2]};
  Physical Surface("coil inner", 4) = {4};
  Physical Surface("coil outer", 5) = {5};
  Physical Surface("coil inner left", 6) = {left[3]};
  Physical Surface("coil outer left", 7) = {left[4]};
  // The outer circle: the right half's arcs and their images.
  outer[] = {c, c + 1};
  bounds[] = Boundary{Surface{left[0]};};
  For i In {0 : #bounds[] - 1}
    ends[] = PointsOf{Curve{Abs(bounds[i])};};
    xy0[] = Point{ends[0]}; xy1[] = Point{ends[1]};
    If(Fabs(Hypot(xy0[0], xy0[1]) - R) < 1e-6 && Fabs(Hypot(xy1[0], xy1[1]) - R) < 1e-6)
      outer[] += {Abs(bounds[i])};
    EndIf
  EndFor
  Physical Curve("outer", 10) = {outer[]};
EndIf
Mesh.RecombineAll = quads;
