// A small dense linear solver.
#pragma once

// Solves a * x = b for an n x n row-major a by Gauss-Jordan elimination with complete pivoting.
// Returns the number of pivots taken: n for a regular system, fewer when the matrix is singular
// or too ill-conditioned, in which case the components of x of the columns never pivoted are not
// meaningful and the caller must check the count.
int SolveLinearSystem(const double* a, const double* b, double* x, int n);
