// A 4-pole machine with a slotless stator, in millimetres: a solid iron
// rotor (r < 20), four arc magnets (20 < r < 24, each over 80 of its pole's
// 90 degrees, from 5 + 90 k to 85 + 90 k), the rotor's air out to the band
// (r_b1 < r < r_b2, one element thick, about r = 24.5), the stator's air
// out to a ring of 12 air-gap coils (25 < r < 27, each over 30 degrees,
// coil k from 30 k), and a smooth iron ring (27 < r < 45). Nothing on the
// stator's side breaks its symmetry about the origin but its mesh.
//
// Physical surfaces: 1 rotor iron, 2 rotor air, 3 band, 4 stator air,
// 5 stator iron, 6 to 9 the magnets in order of angle, 10 to 21 the coils
// in order of angle. Physical curve 101 "outer" (r = 45). Mesh size h_gap
// from the rotor to the coils, h_rotor at the centre, h_out at r = 45: the
// torque with no current, the mesh's own, falls with h_gap.
DefineConstant[h_gap = 0.25, h_rotor = 2.5, h_out = 3];
deg = Pi / 180;
r_rotor = 20; r_magnet = 24; r_coil = 25; r_coil_out = 27; r_out = 45;
r_b1 = 24.5 - 0.2 * h_gap; r_b2 = r_b1 + 0.4 * h_gap;

centre = newp;
Point(centre) = {0, 0, 0, h_rotor};

// Points on the circle of radius r at the angles a[] (degrees), size s;
// their tags in ring[], and the arcs between them, closing the circle, in arcs[].
Macro Ring
  ring[] = {};
  For i In {0 : #a[] - 1}
    pp = newp;
    Point(pp) = {r * Cos(a[i] * deg), r * Sin(a[i] * deg), 0, s};
    ring[i] = pp;
  EndFor
  arcs[] = {};
  For i In {0 : #a[] - 1}
    ca = newc;
    Circle(ca) = {ring[i], centre, ring[(i + 1) % #a[]]};
    arcs[i] = ca;
  EndFor
Return

// The rotor's circle, split at the magnets' ends.
a[] = {};
For k In {0 : 3}
  a[] += {5 + 90 * k, 85 + 90 * k};
EndFor
r = r_rotor; s = h_gap; Call Ring;
rotor_ring[] = ring[]; rotor_arcs[] = arcs[];
r = r_magnet; s = h_gap; Call Ring;
magnet_ring[] = ring[]; magnet_arcs[] = arcs[];
a[] = {0, 90, 180, 270};
r = r_b1; Call Ring;
b1_arcs[] = arcs[];
r = r_b2; Call Ring;
b2_arcs[] = arcs[];
r = r_out; s = h_out; Call Ring;
out_arcs[] = arcs[];
a[] = {};
For k In {0 : 11}
  a[] += {30 * k};
EndFor
r = r_coil; s = h_gap; Call Ring;
coil_ring[] = ring[]; coil_arcs[] = arcs[];
r = r_coil_out; s = h_gap; Call Ring;
coil_out_ring[] = ring[]; coil_out_arcs[] = arcs[];

// The magnets' sides, and the coils' (12 radial lines).
For i In {0 : 7}
  l = newc;
  Line(l) = {rotor_ring[i], magnet_ring[i]};
  magnet_sides[i] = l;
EndFor
For k In {0 : 11}
  l = newc;
  Line(l) = {coil_ring[k], coil_out_ring[k]};
  coil_sides[k] = l;
EndFor

Curve Loop(1) = {rotor_arcs[]};
Plane Surface(1) = {1};  // rotor iron
For k In {0 : 3}
  Curve Loop(10 + k) = {rotor_arcs[2 * k], magnet_sides[2 * k + 1], -magnet_arcs[2 * k],
                        -magnet_sides[2 * k]};
  Plane Surface(10 + k) = {10 + k};
EndFor
// The rotor and its magnets' outline, counter-clockwise.
outline[] = {};
For k In {0 : 3}
  outline[] += {magnet_sides[2 * k], magnet_arcs[2 * k], -magnet_sides[2 * k + 1],
                rotor_arcs[2 * k + 1]};
EndFor
Curve Loop(2) = {b1_arcs[]};
Curve Loop(3) = {outline[]};
Plane Surface(2) = {2, 3};  // rotor air
Curve Loop(4) = {b2_arcs[]};
Plane Surface(3) = {4, 2};  // band
Curve Loop(5) = {coil_arcs[]};
Plane Surface(4) = {5, 4};  // stator air
Curve Loop(6) = {out_arcs[]};
Curve Loop(7) = {coil_out_arcs[]};
Plane Surface(5) = {6, 7};  // stator iron
For k In {0 : 11}
  Curve Loop(20 + k) = {coil_arcs[k], coil_sides[(k + 1) % 12], -coil_out_arcs[k],
                        -coil_sides[k]};
  Plane Surface(20 + k) = {20 + k};
EndFor

Physical Surface("rotor iron", 1) = {1};
Physical Surface("rotor air", 2) = {2};
Physical Surface("band", 3) = {3};
Physical Surface("stator air", 4) = {4};
Physical Surface("stator iron", 5) = {5};
For k In {0 : 3}
  Physical Surface(Sprintf("magnet %g", k + 1), 6 + k) = {10 + k};
EndFor
For k In {0 : 11}
  Physical Surface(Sprintf("coil %g", k + 1), 10 + k) = {20 + k};
EndFor
Physical Curve("outer", 101) = {out_arcs[]};
