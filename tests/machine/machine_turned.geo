// examples/machine/machine.geo with its rotor turned in the geometry: the
// rotor, its magnets, its air and the band turned by rotor_angle (degrees,
// counterclockwise, 0 <= rotor_angle < 90), for a solver that has no band
// and meshes each angle afresh. Only the whole machine turns
// (poles_modelled = 4); at rotor_angle = 0 this is the example's geometry.
//
// The band keeps its quarters' radial edges, turned with the rotor, so that
// no edge crosses it; the stator's air meets it on the circle r_b2, split at
// both the rotor's quarter edges and the stator's.
//
// A 4-pole surface-magnet machine with 12 slots whose rotor turns in an
// air-gap band, in millimetres: a solid iron rotor (r < 20), four arc
// magnets (20 < r < 24, each over 80 of its pole's 90 degrees), the rotor's
// air out to the band, the band (r_b1 < r < r_b2, one element thick), the
// stator's air out to its bore (r = 25), and a stator of iron out to r = 50
// with 12 slots (each a coil, 26 < r < 36 over 10 degrees, opening into the
// gap through 4 degrees of air from r = 25 to 26).
//
// poles_modelled = 4 is the whole machine, 2 the half 0 < angle < 180
// (periodic: its edge at 180 degrees the image of the edge at 0), 1 the
// quarter 0 < angle < 90 (anti-periodic between its edges at 90 and 0).
// Every model is the quarter's mesh, copied round for the others (Periodic
// Surface), so that they have the same nodes where they overlap.
//
// Physical surfaces: 1 rotor iron, 2 stator iron, 3 the rotor's air (the
// gaps between magnets and the air out to the band), 4 the band, 5 the
// stator's air (from the band to the bore, and the slot openings), then the
// magnets 6, 7, ... in order of angle (the one of the quarter first), then
// the coils in order of angle (slot k at 15 + 30 k degrees). Physical
// curves: 101 "outer" (the stator's outer circle), and in the sectors 102
// "sector master" (the edge at angle 0, from the centre out) and 103 "sector
// slave" (the edge at 90 or 180 degrees, the master's image by the
// rotation); physical point 104 "centre" (the origin, which the quarter's
// anti-periodicity holds at zero).
//
// The band is 0.4 h_gap thick: a band much thinner than its elements are
// long is meshed one element thick. `fine` divides every mesh size.
DefineConstant[poles_modelled = 4, fine = 1, rotor_angle = 0];
h_gap = 0.5 / fine; h_rotor = 2.5 / fine; h_slot = 1.2 / fine; h_out = 3 / fine;
If(poles_modelled != 1 && poles_modelled != 2 && poles_modelled != 4)
  Error("poles_modelled must be 1, 2 or 4");
  Abort;
EndIf
If(rotor_angle != 0 && (poles_modelled != 4 || rotor_angle < 0 || rotor_angle >= 90))
  Error("rotor_angle turns the whole machine only, by 0 to 90 degrees");
  Abort;
EndIf
turned = rotor_angle != 0;

deg = Pi / 180;
r_rotor = 20; r_magnet = 24; r_bore = 25;
// The band, 0.4 h_gap thick about the middle of the gap.
r_b1 = (r_magnet + r_bore) / 2 - 0.2 * h_gap; r_b2 = r_b1 + 0.4 * h_gap; r_opening = 26; r_slot = 36; r_out = 50;
magnet_from = 5; magnet_to = 85;   // degrees, in the quarter
slot_half = 5; opening_half = 2;   // degrees about the slot's centre

// A point at radius r and angle a (degrees) with mesh size s; gives its tag.
// (Gmsh resumes after the line of a Call: each Call ends its line.)
Macro PolarPoint
  pp = newp;
  Point(pp) = {r * Cos(a * deg), r * Sin(a * deg), 0, s};
Return
Macro Arc  // from point p1 to p2 about the origin; gives tag ca
  ca = newc;
  Circle(ca) = {p1, centre, p2};
Return
Macro Segment  // from p1 to p2; gives tag ca
  ca = newc;
  Line(ca) = {p1, p2};
Return

centre = newp;
Point(centre) = {0, 0, 0, h_rotor};

// Points of the quarter.
For e In {0 : 1}  // the edges at 0 and 90 degrees
  a = 90 * e + rotor_angle;
  r = r_rotor; s = h_gap; Call PolarPoint;
  edge_rotor[e] = pp;
  r = r_b1; s = h_gap; Call PolarPoint;
  edge_b1[e] = pp;
  r = r_b2; s = h_gap; Call PolarPoint;
  edge_b2[e] = pp;
  stator_b2[e] = pp;
  a = 90 * e;
  If(turned)
    r = r_b2; s = h_gap; Call PolarPoint;
    stator_b2[e] = pp;
  EndIf
  r = r_bore; s = h_gap; Call PolarPoint;
  edge_bore[e] = pp;
  r = r_out; s = h_out; Call PolarPoint;
  edge_out[e] = pp;
EndFor
r = r_rotor; s = h_gap;
a = magnet_from + rotor_angle; Call PolarPoint;
  rotor_from = pp;
a = magnet_to + rotor_angle; Call PolarPoint;
  rotor_to = pp;
r = r_magnet;
a = magnet_from + rotor_angle; Call PolarPoint;
  magnet_p_from = pp;
a = magnet_to + rotor_angle; Call PolarPoint;
  magnet_p_to = pp;
For k In {0 : 2}
  c = 15 + 30 * k;
  r = r_bore; s = h_gap;
  a = c - opening_half; Call PolarPoint;
  bore_a[k] = pp;
  a = c + opening_half; Call PolarPoint;
  bore_b[k] = pp;
  r = r_opening; s = h_gap;
  a = c - slot_half; Call PolarPoint;
  open_0[k] = pp;
  a = c - opening_half; Call PolarPoint;
  open_1[k] = pp;
  a = c + opening_half; Call PolarPoint;
  open_2[k] = pp;
  a = c + slot_half; Call PolarPoint;
  open_3[k] = pp;
  r = r_slot; s = h_slot;
  a = c - slot_half; Call PolarPoint;
  back_0[k] = pp;
  a = c + slot_half; Call PolarPoint;
  back_1[k] = pp;
EndFor

// Curves of the quarter.
For e In {0 : 1}
  p1 = centre; p2 = edge_rotor[e]; Call Segment;
  radial_rotor[e] = ca;
  p1 = edge_rotor[e]; p2 = edge_b1[e]; Call Segment;
  radial_rotor_air[e] = ca;
  p1 = edge_b1[e]; p2 = edge_b2[e]; Call Segment;
  radial_band[e] = ca;
  p1 = stator_b2[e]; p2 = edge_bore[e]; Call Segment;
  radial_stator_air[e] = ca;
  p1 = edge_bore[e]; p2 = edge_out[e]; Call Segment;
  radial_stator[e] = ca;
EndFor
p1 = edge_rotor[0]; p2 = rotor_from; Call Arc;
  rotor_arc_0 = ca;
p1 = rotor_from; p2 = rotor_to; Call Arc;
  rotor_arc_1 = ca;
p1 = rotor_to; p2 = edge_rotor[1]; Call Arc;
  rotor_arc_2 = ca;
p1 = rotor_from; p2 = magnet_p_from; Call Segment;
  magnet_side_0 = ca;
p1 = magnet_p_from; p2 = magnet_p_to; Call Arc;
  magnet_arc = ca;
p1 = rotor_to; p2 = magnet_p_to; Call Segment;
  magnet_side_1 = ca;
p1 = edge_out[0]; p2 = edge_out[1]; Call Arc;
  outer_arc = ca;
p1 = edge_b1[0]; p2 = edge_b1[1]; Call Arc;
  b1_arc = ca;
p1 = edge_b2[0]; p2 = edge_b2[1]; Call Arc;
  b2_arc = ca;
// Turned: the band's outer side from rotor_angle to 90 + rotor_angle, the
// stator air's from 0 to 90, both split at the other's ends.
If(turned)
  p1 = stator_b2[0]; p2 = edge_b2[0]; Call Arc;
  b2_lead = ca;
  p1 = edge_b2[0]; p2 = stator_b2[1]; Call Arc;
  b2_arc = ca;
  p1 = stator_b2[1]; p2 = edge_b2[1]; Call Arc;
  b2_trail = ca;
EndIf
For k In {0 : 2}
  p1 = edge_bore[0];
  If(k > 0)
    p1 = bore_b[k - 1];
  EndIf
  p2 = bore_a[k]; Call Arc;
  bore_arc[k] = ca;
  p1 = bore_a[k]; p2 = open_1[k]; Call Segment;
  opening_side_0[k] = ca;
  p1 = open_1[k]; p2 = open_2[k]; Call Arc;
  opening_arc[k] = ca;
  p1 = open_2[k]; p2 = bore_b[k]; Call Segment;
  opening_side_1[k] = ca;
  p1 = open_0[k]; p2 = open_1[k]; Call Arc;
  slot_arc_0[k] = ca;
  p1 = open_2[k]; p2 = open_3[k]; Call Arc;
  slot_arc_1[k] = ca;
  p1 = open_3[k]; p2 = back_1[k]; Call Segment;
  slot_side_1[k] = ca;
  p1 = back_1[k]; p2 = back_0[k]; Call Arc;
  slot_back[k] = ca;
  p1 = back_0[k]; p2 = open_0[k]; Call Segment;
  slot_side_0[k] = ca;
EndFor
p1 = bore_b[2]; p2 = edge_bore[1]; Call Arc;
  bore_arc[3] = ca;

// Surfaces of the quarter.
Curve Loop(1) = {radial_rotor[0], rotor_arc_0, rotor_arc_1, rotor_arc_2, -radial_rotor[1]};
Plane Surface(1) = {1};
Curve Loop(2) = {rotor_arc_1, magnet_side_1, -magnet_arc, -magnet_side_0};
Plane Surface(2) = {2};
Curve Loop(3) = {radial_rotor_air[0], b1_arc, -radial_rotor_air[1], -rotor_arc_2, magnet_side_1,
                 -magnet_arc, -magnet_side_0, -rotor_arc_0};
Plane Surface(3) = {3};
If(turned)
  Curve Loop(4) = {radial_band[0], b2_arc, b2_trail, -radial_band[1], -b1_arc};
Else
  Curve Loop(4) = {radial_band[0], b2_arc, -radial_band[1], -b1_arc};
EndIf
Plane Surface(4) = {4};
air_loop[] = {radial_stator_air[0]};
For k In {0 : 2}
  air_loop[] += {bore_arc[k], opening_side_0[k], opening_arc[k], opening_side_1[k]};
EndFor
air_loop[] += {bore_arc[3], -radial_stator_air[1], -b2_arc};
If(turned)
  air_loop[] += {-b2_lead};
EndIf
Curve Loop(5) = air_loop[];
Plane Surface(5) = {5};
stator_loop[] = {radial_stator[0], outer_arc, -radial_stator[1], -bore_arc[3]};
For k In {2 : 0 : -1}
  stator_loop[] += {-opening_side_1[k], slot_arc_1[k], slot_side_1[k], slot_back[k],
                    slot_side_0[k], slot_arc_0[k], -opening_side_0[k], -bore_arc[k]};
EndFor
Curve Loop(6) = stator_loop[];
Plane Surface(6) = {6};
For k In {0 : 2}
  Curve Loop(7 + k) = {slot_arc_0[k], opening_arc[k], slot_arc_1[k], slot_side_1[k],
                       slot_back[k], slot_side_0[k]};
  Plane Surface(7 + k) = {7 + k};
EndFor
// rotor, magnet, rotor air, band, stator air, stator, coils 0 to 2
quarter[] = {1 : 9};
n = #quarter[];
// The edge at 90 degrees meshed as the image of the edge at 0, in every model.
master[] = {radial_rotor[0], radial_rotor_air[0], radial_band[0], radial_stator_air[0],
            radial_stator[0]};
Periodic Curve {radial_rotor[1], radial_rotor_air[1], radial_band[1], radial_stator_air[1],
                radial_stator[1]} = {master[]} Rotate {{0, 0, 1}, {0, 0, 0}, Pi / 2};

// The copies, each turned a further quarter round.
copies[] = {};
For q In {1 : poles_modelled - 1}
  copy[] = Rotate {{0, 0, 1}, {0, 0, 0}, q * Pi / 2} { Duplicata { Surface{quarter[]}; } };
  For i In {0 : n - 1}
    copies[n * (q - 1) + i] = copy[i];
  EndFor
EndFor
Coherence;
For q In {1 : poles_modelled - 1}
  For i In {0 : n - 1}
    Periodic Surface {copies[n * (q - 1) + i]} = {quarter[i]} Rotate {{0, 0, 1}, {0, 0, 0}, q * Pi / 2};
  EndFor
EndFor

Physical Surface("rotor iron", 1) = {1, copies[{0 : #copies[] - 1 : n}]};
Physical Surface("stator iron", 2) = {6, copies[{5 : #copies[] - 1 : n}]};
Physical Surface("rotor air", 3) = {3, copies[{2 : #copies[] - 1 : n}]};
Physical Surface("band", 4) = {4, copies[{3 : #copies[] - 1 : n}]};
Physical Surface("stator air", 5) = {5, copies[{4 : #copies[] - 1 : n}]};
Physical Surface("magnet 1", 6) = {2};
For q In {1 : poles_modelled - 1}
  Physical Surface(Sprintf("magnet %g", q + 1), 6 + q) = {copies[n * (q - 1) + 1]};
EndFor
first_coil = 6 + poles_modelled;
For k In {0 : 2}
  Physical Surface(Sprintf("coil %g", k + 1), first_coil + k) = {7 + k};
EndFor
For q In {1 : poles_modelled - 1}
  For k In {0 : 2}
    Physical Surface(Sprintf("coil %g", 3 * q + k + 1), first_coil + 3 * q + k) =
      {copies[n * (q - 1) + 6 + k]};
  EndFor
EndFor

outer[] = {outer_arc};
For q In {1 : poles_modelled - 1}
  // The outer arc of each copy: the curve of the copy's stator whose ends are on r_out.
  bounds[] = Boundary{Surface{copies[n * (q - 1) + 5]};};
  For i In {0 : #bounds[] - 1}
    ends[] = PointsOf{Curve{Abs(bounds[i])};};
    xy0[] = Point{ends[0]}; xy1[] = Point{ends[1]};
    If(Fabs(Hypot(xy0[0], xy0[1]) - r_out) < 1e-6 && Fabs(Hypot(xy1[0], xy1[1]) - r_out) < 1e-6)
      outer[] += {Abs(bounds[i])};
    EndIf
  EndFor
EndFor
Physical Curve("outer", 101) = {outer[]};
If(poles_modelled < 4)
  // The sector's last edge, at poles_modelled quarters: for each curve of the
  // edge at 0, the curve whose ends are its ends turned by the sector's angle.
  angle = poles_modelled * Pi / 2;
  all_curves[] = Curve '*';
  slave[] = {};
  For m In {0 : #master[] - 1}
    ends[] = PointsOf{Curve{master[m]};};
    a0[] = Point{ends[0]}; a1[] = Point{ends[1]};
    t0[] = {a0[0] * Cos(angle) - a0[1] * Sin(angle), a0[0] * Sin(angle) + a0[1] * Cos(angle)};
    t1[] = {a1[0] * Cos(angle) - a1[1] * Sin(angle), a1[0] * Sin(angle) + a1[1] * Cos(angle)};
    For i In {0 : #all_curves[] - 1}
      ends[] = PointsOf{Curve{all_curves[i]};};
      b0[] = Point{ends[0]}; b1[] = Point{ends[1]};
      If(Hypot(b0[0] - t0[0], b0[1] - t0[1]) < 1e-6 && Hypot(b1[0] - t1[0], b1[1] - t1[1]) < 1e-6)
        slave[] += {all_curves[i]};
      EndIf
      // A copy's curve may run the other way (Coherence keeps one of two).
      If(Hypot(b0[0] - t1[0], b0[1] - t1[1]) < 1e-6 && Hypot(b1[0] - t0[0], b1[1] - t0[1]) < 1e-6)
        slave[] += {-all_curves[i]};
      EndIf
    EndFor
  EndFor
  If(#slave[] != #master[])
    Error("the sector's last edge was not found");
    Abort;
  EndIf
  Periodic Curve {slave[]} = {master[]} Rotate {{0, 0, 1}, {0, 0, 0}, angle};
  Physical Curve("sector master", 102) = {master[]};
  Physical Curve("sector slave", 103) = {Abs(slave[])};
  Physical Point("centre", 104) = {centre};
EndIf
