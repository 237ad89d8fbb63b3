// Two round wires of radius a at (x1, y1) and (x2, y2), and a rectangular
// block [bx0, bx1] x [by0, by1] when bx1 > bx0, in a disk of radius R about
// the origin: group 1 the disk's rest, 2 and 3 the wires, 4 the block.
// Meshed with size h at the wires and the block, h_out at R; recombined
// into quadrilaterals (mostly) when quads = 1.
SetFactory("OpenCASCADE");
DefineConstant[a = 0.002, x1 = -0.01, y1 = 0, x2 = 0.01, y2 = 0, R = 0.3, h = 0.0005,
               h_out = 0.02, quads = 0, bx0 = 0, bx1 = 0, by0 = 0, by1 = 0];
Disk(1) = {0, 0, 0, R};
Disk(2) = {x1, y1, 0, a};
Disk(3) = {x2, y2, 0, a};
parts[] = {2, 3};
If (bx1 > bx0)
  Rectangle(4) = {bx0, by0, 0, bx1 - bx0, by1 - by0};
  parts[] += {4};
EndIf
pieces[] = BooleanFragments{ Surface{1}; Delete; }{ Surface{parts[]}; Delete; };
Physical Surface(2) = {2};
Physical Surface(3) = {3};
If (bx1 > bx0)
  Physical Surface(4) = {4};
EndIf
rest[] = Surface{:};
rest[] -= {parts[]};
Physical Surface(1) = {rest[]};
near[] = Boundary{ Surface{parts[]}; };
Field[1] = Distance;
Field[1].CurvesList = {near[]};
Field[1].NumPointsPerCurve = 200;
Field[2] = MathEval;
Field[2].F = Sprintf("Min(%g + 0.15 * F1, %g)", h, h_out);
Background Field = 2;
Mesh.MeshSizeExtendFromBoundary = 0;
Mesh.MeshSizeFromPoints = 0;
If (quads == 1)
  Recombine Surface{:};
  Mesh.RecombinationAlgorithm = 0;
EndIf
