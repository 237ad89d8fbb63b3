// A rectangular magnet, w by t, that turns in an air-gap band, in a uniform
// field B0 along y prescribed on a circle of radius R (A = -B0 x), in
// millimetres. The magnet lies in a disc of air of radius r1 that turns with
// it; the band, one element thick, lies between r1 and r2.
//
// Physical surfaces: 1 the magnet, 2 the disc's air, 3 the band, 4 the air
// outside. Physical curve 11 "rim" (the circle R). Mesh size h in the magnet,
// h_band at the band, h_rim at the rim.
SetFactory("OpenCASCADE");
DefineConstant[w = 20, t = 10, r1 = 15, r2 = 15.2, R = 60, h = 0.8, h_band = 0.6, h_rim = 6];
Rectangle(1) = {-w / 2, -t / 2, 0, w, t};
Disk(2) = {0, 0, 0, r1};
Disk(3) = {0, 0, 0, r2};
Disk(4) = {0, 0, 0, R};
pieces() = BooleanFragments{ Surface{4}; Delete; }{ Surface{1, 2, 3}; Delete; };
// The pieces by where they lie: the magnet, the disc's air, the band, the rest.
magnet() = Surface In BoundingBox{-w / 2 - 1e-3, -t / 2 - 1e-3, -1, w / 2 + 1e-3, t / 2 + 1e-3, 1};
disc() = Surface In BoundingBox{-r1 - 1e-3, -r1 - 1e-3, -1, r1 + 1e-3, r1 + 1e-3, 1};
band() = Surface In BoundingBox{-r2 - 1e-3, -r2 - 1e-3, -1, r2 + 1e-3, r2 + 1e-3, 1};
band() -= disc();
disc() -= magnet();
outside() = Surface{:};
outside() -= band();
outside() -= disc();
outside() -= magnet();
Physical Surface("magnet", 1) = {magnet()};
Physical Surface("disc air", 2) = {disc()};
Physical Surface("band", 3) = {band()};
Physical Surface("air", 4) = {outside()};
rim() = Curve In BoundingBox{-R - 1, -R - 1, -1, R + 1, R + 1, 1};
inner_curves() = Curve In BoundingBox{-R + 1, -R + 1, -1, R - 1, R - 1, 1};
rim() -= inner_curves();
Physical Curve("rim", 11) = {rim()};
MeshSize{PointsOf{Surface{magnet()};}} = h;
MeshSize{PointsOf{Surface{band()};}} = h_band;
MeshSize{PointsOf{Curve{rim()};}} = h_rim;
