// A C-core electromagnet with its armature, in millimetres, for sheetmesh:
// a steel core whose window is open to the right, a steel armature across an
// air gap of 2 mm, the two sides of a coil wound round the core's left limb,
// and air all round. Mesh it with
//   gmsh -2 device.geo
// which writes device.msh; the physical surface groups 1 to 5 are the region
// rows 1 to 5 of Ana.csv.
SetFactory("OpenCASCADE");
Rectangle(1) = {-30, -20, 0, 50, 40};
Rectangle(2) = {-20, -10, 0, 40, 20};
BooleanDifference(3) = { Surface{1}; Delete; }{ Surface{2}; Delete; };
Rectangle(4) = {22, -20, 0, 8, 40};
Rectangle(5) = {-19, -8, 0, 4, 16};
Rectangle(6) = {-36, -8, 0, 4, 16};
Rectangle(7) = {-80, -60, 0, 160, 120};
BooleanFragments{ Surface{7}; Delete; }{ Surface{3, 4, 5, 6}; Delete; }

armature() = Surface In BoundingBox{21.9, -20.1, -1, 30.1, 20.1, 1};
coil_in() = Surface In BoundingBox{-19.1, -8.1, -1, -14.9, 8.1, 1};
coil_out() = Surface In BoundingBox{-36.1, -8.1, -1, -31.9, 8.1, 1};
core() = Surface In BoundingBox{-30.1, -20.1, -1, 20.1, 20.1, 1};
core() -= coil_in();
air() = Surface{:};
air() -= core();
air() -= armature();
air() -= coil_in();
air() -= coil_out();

Physical Surface("air", 1) = air();
Physical Surface("core", 2) = core();
Physical Surface("armature", 3) = armature();
Physical Surface("coil in", 4) = coil_in();
Physical Surface("coil out", 5) = coil_out();

// Finer near the air gap and in the steel, coarser in the outer air.
Mesh.MeshSizeMax = 8;
MeshSize{ PointsOf{ Surface{core(), armature(), coil_in(), coil_out()}; } } = 2;
