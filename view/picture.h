// The picture of the model, drawn with cairo: a title line, the plot of the
// mesh with its aspect ratio kept, and beside it a colour bar or a legend.
// - Without results: every element filled by its region, coloured by the
//   region's kind and shaded so that touching regions of one kind differ;
//   region boundaries drawn; a legend of region number, kind and material.
// - With results: every element filled by its B magnitude on viridis (an
//   element without a result in grey); 20 flux lines, the level lines of the
//   node value; thin dark region boundaries; a colour bar with its scale.
//
// It reads Model.msh twice (the second time only for the flux lines) and the
// results once, and holds one table of node coordinates and values (three
// floats per node), one magnitude per element (a float), and picture-sized
// buffers: 12 bytes per pixel for a PNG, 8 for SVG and PDF.
//
// PNG is drawn as pixels. In SVG and PDF the lines and texts are drawn as
// vector paths, and the colour fill of the elements as an image of the
// picture's size, so that the file does not grow with the mesh.
#pragma once

#include <string>

#include "common/output_file.h"
#include "view/region_kinds.h"
#include "view/view_options.h"

namespace sheet {

// Draws the picture and writes it, in the format of `options`, to `out`.
// `results`: the result files are there. Returns a short description for the
// summary ("1200x900 PNG").
std::string DrawPicture(const ViewOptions& options, const RegionTable& regions, bool results,
                        OutputFile& out);

}  // namespace sheet
