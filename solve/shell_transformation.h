// The open boundary: a ring of air about the origin, inner < r < outer, that
// stands for all the space beyond `inner`. The ring is mapped onto it by
// the radial map
//   r' = inner (outer - inner) / (outer - r),
// which is the identity on the inner circle and sends the outer circle to
// infinity (held at zero there). Written in the ring's own coordinates, the
// field equation keeps its form with the air's reluctivity made a tensor,
// for B in those coordinates:
//   planar:        nu0 (a e_r e_r + b e_t e_t)
//   axisymmetric:  nu0 (r / r') (a e_r e_r + b e_t e_t)
// with a = r (dr'/dr) / r' and b = 1 / a (for the map above, r / (outer - r)
// and (outer - r) / r), e_r and e_t the radial and tangential directions. In
// an axisymmetric model r is the distance from the origin in the (r, z)
// plane, the map leaves the angle about the axis alone, and r / r' is also
// the ratio of the distances from the axis before and after it. The stored
// energy in the ring is the field's energy in all the space it stands for.
#pragma once

namespace sheet {

struct ShellTransformation {
  double inner = 0, outer = 0;  // m

  // The reluctivity tensor at (x, y), relative to the air's (nu0 times it).
  struct Tensor {
    double xx = 1, xy = 0, yy = 1;
  };
  Tensor RelativeReluctivity(double x, double y, bool axisymmetric) const;
};

}  // namespace sheet
