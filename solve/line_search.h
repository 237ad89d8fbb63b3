// The line search of Newton's method on a convex functional: how far to go
// along a correction c from x, so that the step lowers the functional (or
// the residual's size) and lands near the functional's least value along c.
//
// The whole step is taken when it does so (near the solution it always
// does), or when it falls short of that least value (the functional falls
// all the way along it). Else the functional's slope along c, which rises
// with the step (the functional is convex), has crossed zero within it, and
// false position (Illinois' variant) closes in on the crossing until a step
// lowers the functional enough (Armijo) near it. That carries a solve from
// zero into deep saturation, where an undamped step overshoots by orders of
// magnitude.
#pragma once

#include <functional>

namespace sheet {

// The functional, its slope along the correction (the residual . c) and the
// residual's size, at one step.
struct LinePoint {
  double functional = 0;
  double slope = 0;
  double size = 0;
};

// `at(step, trial)` evaluates at x + step c, the trials numbered from 1 (the
// whole step, 1). Gives the step taken, always the last one tried.
double SearchLine(const LinePoint& start, const std::function<LinePoint(double, int)>& at);

}  // namespace sheet
