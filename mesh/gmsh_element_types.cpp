/*
 * Maps Gmsh element type numbers to their dimension, order, node count and name. kTypes lists the
 * entries. TypesByNumber, built from kTypes during compilation, gives each number a direct slot,
 * so FindGmshElementType is a bounds check and one array read, with nullptr for unlisted numbers.
 * DescribeGmshElementType formats an entry for messages.
 */
#include "mesh/gmsh_element_types.h"

namespace sheet {
namespace {

// Gmsh's own list, as its API reports it
// (gmsh.model.mesh.getElementProperties), in increasing type number.
constexpr GmshElementType kTypes[] = {
    {1, 1, 1, 2, "2-node line"},
    {2, 2, 1, 3, "3-node triangle"},
    {3, 2, 1, 4, "4-node quadrilateral"},
    {4, 3, 1, 4, "4-node tetrahedron"},
    {5, 3, 1, 8, "8-node hexahedron"},
    {6, 3, 1, 6, "6-node prism"},
    {7, 3, 1, 5, "5-node pyramid"},
    {8, 1, 2, 3, "3-node line"},
    {9, 2, 2, 6, "6-node triangle"},
    {10, 2, 2, 9, "9-node quadrilateral"},
    {11, 3, 2, 10, "10-node tetrahedron"},
    {12, 3, 2, 27, "27-node hexahedron"},
    {13, 3, 2, 18, "18-node prism"},
    {14, 3, 2, 14, "14-node pyramid"},
    {15, 0, 0, 1, "point"},
    {16, 2, 2, 8, "8-node quadrilateral"},
    {17, 3, 2, 20, "20-node hexahedron"},
    {18, 3, 2, 15, "15-node prism"},
    {19, 3, 2, 13, "13-node pyramid"},
    {20, 2, 3, 9, "9-node triangle"},
    {21, 2, 3, 10, "10-node triangle"},
    {22, 2, 4, 12, "12-node triangle"},
    {23, 2, 4, 15, "15-node triangle"},
    {24, 2, 5, 15, "15-node triangle"},
    {25, 2, 5, 21, "21-node triangle"},
    {26, 1, 3, 4, "4-node line"},
    {27, 1, 4, 5, "5-node line"},
    {28, 1, 5, 6, "6-node line"},
    {29, 3, 3, 20, "20-node tetrahedron"},
    {30, 3, 4, 35, "35-node tetrahedron"},
    {31, 3, 5, 56, "56-node tetrahedron"},
    {32, 3, 4, 22, "22-node tetrahedron"},
    {33, 3, 5, 28, "28-node tetrahedron"},
    {36, 2, 3, 16, "16-node quadrilateral"},
    {37, 2, 4, 25, "25-node quadrilateral"},
    {38, 2, 5, 36, "36-node quadrilateral"},
    {39, 2, 3, 12, "12-node quadrilateral"},
    {40, 2, 4, 16, "16-node quadrilateral"},
    {41, 2, 5, 20, "20-node quadrilateral"},
    {42, 2, 6, 28, "28-node triangle"},
    {43, 2, 7, 36, "36-node triangle"},
    {44, 2, 8, 45, "45-node triangle"},
    {45, 2, 9, 55, "55-node triangle"},
    {46, 2, 10, 66, "66-node triangle"},
    {47, 2, 6, 49, "49-node quadrilateral"},
    {48, 2, 7, 64, "64-node quadrilateral"},
    {49, 2, 8, 81, "81-node quadrilateral"},
    {50, 2, 9, 100, "100-node quadrilateral"},
    {51, 2, 10, 121, "121-node quadrilateral"},
    {52, 2, 6, 18, "18-node triangle"},
    {53, 2, 7, 21, "21-node triangle"},
    {54, 2, 8, 24, "24-node triangle"},
    {55, 2, 9, 27, "27-node triangle"},
    {56, 2, 10, 30, "30-node triangle"},
    {57, 2, 6, 24, "24-node quadrilateral"},
    {58, 2, 7, 28, "28-node quadrilateral"},
    {59, 2, 8, 32, "32-node quadrilateral"},
    {60, 2, 9, 36, "36-node quadrilateral"},
    {61, 2, 10, 40, "40-node quadrilateral"},
    {62, 1, 6, 7, "7-node line"},
    {63, 1, 7, 8, "8-node line"},
    {64, 1, 8, 9, "9-node line"},
    {65, 1, 9, 10, "10-node line"},
    {66, 1, 10, 11, "11-node line"},
    {71, 3, 6, 84, "84-node tetrahedron"},
    {72, 3, 7, 120, "120-node tetrahedron"},
    {73, 3, 8, 165, "165-node tetrahedron"},
    {74, 3, 9, 220, "220-node tetrahedron"},
    {75, 3, 10, 286, "286-node tetrahedron"},
    {79, 3, 6, 34, "34-node tetrahedron"},
    {80, 3, 7, 40, "40-node tetrahedron"},
    {81, 3, 8, 46, "46-node tetrahedron"},
    {82, 3, 9, 52, "52-node tetrahedron"},
    {83, 3, 10, 58, "58-node tetrahedron"},
    {84, 1, 0, 1, "1-node line"},
    {85, 2, 0, 1, "1-node triangle"},
    {86, 2, 0, 1, "1-node quadrilateral"},
    {87, 3, 0, 1, "1-node tetrahedron"},
    {88, 3, 0, 1, "1-node hexahedron"},
    {89, 3, 0, 1, "1-node prism"},
    {92, 3, 3, 64, "64-node hexahedron"},
    {93, 3, 4, 125, "125-node hexahedron"},
    {94, 3, 5, 216, "216-node hexahedron"},
    {95, 3, 6, 343, "343-node hexahedron"},
    {96, 3, 7, 512, "512-node hexahedron"},
    {97, 3, 8, 729, "729-node hexahedron"},
    {98, 3, 9, 1000, "1000-node hexahedron"},
    {99, 3, 3, 32, "32-node hexahedron"},
    {100, 3, 4, 44, "44-node hexahedron"},
    {101, 3, 5, 56, "56-node hexahedron"},
    {102, 3, 6, 68, "68-node hexahedron"},
    {103, 3, 7, 80, "80-node hexahedron"},
    {104, 3, 8, 92, "92-node hexahedron"},
    {105, 3, 9, 104, "104-node hexahedron"},
    {118, 3, 3, 30, "30-node pyramid"},
    {119, 3, 4, 55, "55-node pyramid"},
    {120, 3, 5, 91, "91-node pyramid"},
    {121, 3, 6, 140, "140-node pyramid"},
    {122, 3, 7, 204, "204-node pyramid"},
    {123, 3, 8, 285, "285-node pyramid"},
    {124, 3, 9, 385, "385-node pyramid"},
    {125, 3, 3, 21, "21-node pyramid"},
    {126, 3, 4, 29, "29-node pyramid"},
    {127, 3, 5, 37, "37-node pyramid"},
    {128, 3, 6, 45, "45-node pyramid"},
    {129, 3, 7, 53, "53-node pyramid"},
    {130, 3, 8, 61, "61-node pyramid"},
    {131, 3, 9, 69, "69-node pyramid"},
    {132, 3, 0, 1, "1-node pyramid"},
    {137, 3, 3, 16, "16-node tetrahedron"},
};

// The types by number, for a lookup per element.
struct TypesByNumber {
  // Must exceed the largest number in kTypes, 137; an entry at or past kSize would index beyond
  // the array in the constructor, which constant evaluation of kTypesByNumber rejects at compile
  // time.
  static constexpr int kSize = 140;
  // Slots of numbers kTypes leaves out, such as 0, 34 and 35, stay nullptr.
  const GmshElementType* type[kSize] = {};
  constexpr TypesByNumber() {
    // Each slot points into kTypes, which has static storage, so the pointers stay valid for the
    // whole run; if a number were listed twice, the later entry would win.
    for (const GmshElementType& t : kTypes) type[t.number] = &t;
  }
};
// Built during compilation, so lookups need no start-up work.
constexpr TypesByNumber kTypesByNumber;

}  // namespace

// Numbers outside 0 to 139, negatives from a signed file field included, return nullptr before any
// indexing: -1 or 140 give nullptr, 9 gives the 6-node triangle entry.
const GmshElementType* FindGmshElementType(std::int64_t number) {
  if (number < 0 || number >= TypesByNumber::kSize) return nullptr;
  return kTypesByNumber.type[number];
}

// Example: the entry for number 3 gives "type 3 (4-node quadrilateral)".
std::string DescribeGmshElementType(const GmshElementType& type) {
  return "type " + std::to_string(type.number) + " (" + type.name + ")";
}

}  // namespace sheet
