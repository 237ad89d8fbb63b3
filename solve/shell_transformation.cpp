#include "solve/shell_transformation.h"

#include <cmath>

namespace sheet {

ShellTransformation::Tensor ShellTransformation::RelativeReluctivity(double x, double y,
                                                                     bool axisymmetric) const {
  const double r = std::hypot(x, y);
  Tensor tensor;
  if (r == 0) return tensor;
  // Inside the ring's outer circle, which the quadrature points always are.
  const double gap = outer - r;
  const double a = r / gap, b = gap / r;  // along e_r e_r, along e_t e_t
  // r / r', with r' = inner (outer - inner) / gap.
  const double scale = axisymmetric ? r * gap / (inner * (outer - inner)) : 1.0;
  const double cx = x / r, cy = y / r;
  tensor.xx = scale * (a * cx * cx + b * cy * cy);
  tensor.xy = scale * (a - b) * cx * cy;
  tensor.yy = scale * (a * cy * cy + b * cx * cx);
  return tensor;
}

}  // namespace sheet
