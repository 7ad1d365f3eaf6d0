// Factorisation of [M Jᵀ; J 0] over a tree: eliminating each node into its parent, children first,
// leaves no fill-in. Body blocks stay positive definite and joint blocks negative definite during
// the elimination, so each is inverted through a Cholesky factor (with a pivoting fallback).
// Blocks are at most 6×6, stored with stride 6.
#include "engine/physics/TreeSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::physics_detail {
namespace {

bool InvertGeneral(int n, double* m) {
    double w[6][12];
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            w[i][k] = m[i * 6 + k];
            w[i][n + k] = i == k ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int i = c + 1; i < n; ++i)
            if (std::fabs(w[i][c]) > std::fabs(w[pivot][c])) pivot = i;
        if (!(std::fabs(w[pivot][c]) > 1e-300)) return false;
        if (pivot != c)
            for (int k = 0; k < 2 * n; ++k)
                std::swap(w[pivot][k], w[c][k]);
        const double inv = 1.0 / w[c][c];
        for (int k = c; k < 2 * n; ++k)
            w[c][k] *= inv;
        for (int i = 0; i < n; ++i) {
            if (i == c) continue;
            const double f = w[i][c];
            if (f == 0.0) continue;
            for (int k = c; k < 2 * n; ++k)
                w[i][k] -= f * w[c][k];
        }
    }
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            m[i * 6 + k] = w[i][n + k];
    return true;
}

// Inverse of a symmetric block that is definite (positive, or negative when `Negative`) through
// its Cholesky factor, read from the lower triangle; false, with the block untouched, when it turns
// out not to be definite.
template <int N, bool Negative>
bool CholeskyInverse(double* m) {
    double l[N][N];
    double inv[N];  // 1 / l[i][i]
    for (int i = 0; i < N; ++i) {
        for (int k = 0; k <= i; ++k) {
            double s = Negative ? -m[i * 6 + k] : m[i * 6 + k];
            for (int p = 0; p < k; ++p)
                s -= l[i][p] * l[k][p];
            if (i == k) {
                if (!(s > 0.0)) return false;
                l[i][i] = std::sqrt(s);
                inv[i] = 1.0 / l[i][i];
            } else {
                l[i][k] = s * inv[k];
            }
        }
    }
    double li[N][N];
    for (int i = 0; i < N; ++i) {
        li[i][i] = inv[i];
        for (int k = 0; k < i; ++k) {
            double s = 0.0;
            for (int p = k; p < i; ++p)
                s -= l[i][p] * li[p][k];
            li[i][k] = s * inv[i];
        }
    }
    for (int i = 0; i < N; ++i) {
        for (int k = 0; k <= i; ++k) {
            double s = 0.0;
            for (int p = i; p < N; ++p)
                s += li[p][i] * li[p][k];
            m[i * 6 + k] = m[k * 6 + i] = Negative ? -s : s;
        }
    }
    return true;
}

// CholeskyInverse<N, false> of two blocks side by side, the same operations on each in the same
// order (so the same bits as one at a time): the square roots and divisions of one block do not
// wait for the other's. False, with both blocks untouched, when either is not positive definite.
template <int N>
bool CholeskyInverseTwo(double* m0, double* m1) {
    double* m[2] = {m0, m1};
    double l[N][N][2];
    double inv[N][2];
    for (int i = 0; i < N; ++i) {
        for (int k = 0; k <= i; ++k) {
            double s[2] = {m[0][i * 6 + k], m[1][i * 6 + k]};
            for (int p = 0; p < k; ++p)
                for (int b = 0; b < 2; ++b)
                    s[b] -= l[i][p][b] * l[k][p][b];
            if (i == k) {
                if (!(s[0] > 0.0) || !(s[1] > 0.0)) return false;
                for (int b = 0; b < 2; ++b) {
                    l[i][i][b] = std::sqrt(s[b]);
                    inv[i][b] = 1.0 / l[i][i][b];
                }
            } else {
                for (int b = 0; b < 2; ++b)
                    l[i][k][b] = s[b] * inv[k][b];
            }
        }
    }
    double li[N][N][2];
    for (int i = 0; i < N; ++i) {
        for (int b = 0; b < 2; ++b)
            li[i][i][b] = inv[i][b];
        for (int k = 0; k < i; ++k) {
            double s[2] = {0.0, 0.0};
            for (int p = k; p < i; ++p)
                for (int b = 0; b < 2; ++b)
                    s[b] -= l[i][p][b] * li[p][k][b];
            for (int b = 0; b < 2; ++b)
                li[i][k][b] = s[b] * inv[i][b];
        }
    }
    for (int i = 0; i < N; ++i) {
        for (int k = 0; k <= i; ++k) {
            double s[2] = {0.0, 0.0};
            for (int p = i; p < N; ++p)
                for (int b = 0; b < 2; ++b)
                    s[b] += li[p][i][b] * li[p][k][b];
            for (int b = 0; b < 2; ++b)
                m[b][i * 6 + k] = m[b][k * 6 + i] = s[b];
        }
    }
    return true;
}

// Inverse of a symmetric block that is definite with sign `sign` (+1 or -1), through its Cholesky
// factor; falls back to pivoting when the block turns out not to be definite.
template <int N>
bool InvertSymmetricFixed(double* m, double sign) {
    const bool definite = sign < 0 ? CholeskyInverse<N, true>(m) : CholeskyInverse<N, false>(m);
    return definite || InvertGeneral(N, m);
}

bool InvertPositiveDefinite(int n, double* m) {
    switch (n) {
        case 1:
            return CholeskyInverse<1, false>(m);
        case 2:
            return CholeskyInverse<2, false>(m);
        case 3:
            return CholeskyInverse<3, false>(m);
        case 4:
            return CholeskyInverse<4, false>(m);
        case 5:
            return CholeskyInverse<5, false>(m);
        case 6:
            return CholeskyInverse<6, false>(m);
        default:
            return false;
    }
}

bool InvertSymmetric(int n, double* m, double sign) {
    switch (n) {
        case 1:
            return InvertSymmetricFixed<1>(m, sign);
        case 2:
            return InvertSymmetricFixed<2>(m, sign);
        case 3:
            return InvertSymmetricFixed<3>(m, sign);
        case 4:
            return InvertSymmetricFixed<4>(m, sign);
        case 5:
            return InvertSymmetricFixed<5>(m, sign);
        case 6:
            return InvertSymmetricFixed<6>(m, sign);
        default:
            return false;
    }
}

}  // namespace

bool InvertSymmetricBlock(int n, double* m, double sign) {
    return InvertSymmetric(n, m, sign);
}

bool InvertPositiveDefiniteBlock(int n, double* m) {
    return InvertPositiveDefinite(n, m);
}

bool InvertPositiveDefiniteBlocks(int n, double* a, double* b) {
    switch (n) {
        case 1:
            return CholeskyInverseTwo<1>(a, b);
        case 2:
            return CholeskyInverseTwo<2>(a, b);
        case 3:
            return CholeskyInverseTwo<3>(a, b);
        case 4:
            return CholeskyInverseTwo<4>(a, b);
        case 5:
            return CholeskyInverseTwo<5>(a, b);
        case 6:
            return CholeskyInverseTwo<6>(a, b);
        default:
            return false;
    }
}

bool InvertGeneralBlock(int n, double* m) {
    return n >= 1 && n <= 6 && InvertGeneral(n, m);
}

int TreeSystem::AddBody(int parentJoint) {
    Node& n = nodes_.emplace_back();
    n.dim = 6;
    n.parent = parentJoint;
    n.body = true;
    std::memset(n.d, 0, sizeof n.d);
    std::fill(n.y, n.y + 6, 0.0);
    return size() - 1;
}

int TreeSystem::AddJoint(int parentBody, int dim, bool leaf, const double* compliance) {
    Node& n = nodes_.emplace_back();
    n.dim = dim;
    n.parent = parentBody;
    n.body = false;
    std::memset(n.d, 0, sizeof n.d);
    std::fill(n.y, n.y + 6, 0.0);
    if (leaf)
        for (int r = 0; r < dim; ++r)
            n.d[r * 6 + r] = -compliance[r];
    return size() - 1;
}

namespace {

// Folds child n (its block already inverted) into parent p: l = d⁻¹·j, p.d -= jᵀ·l. Sizes fixed at
// compile time for the common pairs so the loops unroll.
template <int N, int P>
void EliminateFixed(TreeSystem::Node& n, TreeSystem::Node& p) {
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < P; ++c) {
            double s = 0;
            for (int k = 0; k < N; ++k)
                s += n.d[r * 6 + k] * n.j[k * 6 + c];
            n.l[r * 6 + c] = s;
        }
    }
    for (int r = 0; r < P; ++r) {
        for (int c = r; c < P; ++c) {
            double s = 0;
            for (int k = 0; k < N; ++k)
                s += n.j[k * 6 + r] * n.l[k * 6 + c];
            p.d[r * 6 + c] -= s;
            if (c != r) p.d[c * 6 + r] -= s;
        }
    }
}

void EliminateAny(TreeSystem::Node& n, TreeSystem::Node& p) {
    for (int r = 0; r < n.dim; ++r) {
        for (int c = 0; c < p.dim; ++c) {
            double s = 0;
            for (int k = 0; k < n.dim; ++k)
                s += n.d[r * 6 + k] * n.j[k * 6 + c];
            n.l[r * 6 + c] = s;
        }
    }
    for (int r = 0; r < p.dim; ++r) {
        for (int c = r; c < p.dim; ++c) {
            double s = 0;
            for (int k = 0; k < n.dim; ++k)
                s += n.j[k * 6 + r] * n.l[k * 6 + c];
            p.d[r * 6 + c] -= s;
            if (c != r) p.d[c * 6 + r] -= s;
        }
    }
}

void Eliminate(TreeSystem::Node& n, TreeSystem::Node& p) {
    const int key = n.dim * 8 + p.dim;
    switch (key) {
        case 6 * 8 + 5:
            return EliminateFixed<6, 5>(n, p);  // body under a hinge
        case 5 * 8 + 6:
            return EliminateFixed<5, 6>(n, p);  // hinge under a body
        case 6 * 8 + 6:
            return EliminateFixed<6, 6>(n, p);
        case 6 * 8 + 3:
            return EliminateFixed<6, 3>(n, p);
        case 3 * 8 + 6:
            return EliminateFixed<3, 6>(n, p);
        default:
            return EliminateAny(n, p);
    }
}

}  // namespace

bool TreeSystem::Factor(int first, int end) {
    for (int i = end - 1; i >= first; --i) {
        Node& n = nodes_[static_cast<size_t>(i)];
        if (!InvertSymmetric(n.dim, n.d, n.body ? 1.0 : -1.0)) return false;
        if (n.parent >= 0) Eliminate(n, nodes_[static_cast<size_t>(n.parent)]);
    }
    return true;
}

void TreeSystem::Solve(int first, int end) {
    // Forward substitution, children first: y_parent -= Lᵀ y.
    for (int i = end - 1; i > first; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (n.parent < 0) continue;
        Node& p = nodes_[static_cast<size_t>(n.parent)];
        for (int r = 0; r < p.dim; ++r) {
            double s = 0;
            for (int k = 0; k < n.dim; ++k)
                s += n.l[k * 6 + r] * n.y[k];
            p.y[r] -= s;
        }
    }
    // Back substitution, parents first: x = D⁻¹ y - L x_parent.
    for (int i = first; i < end; ++i) {
        Node& n = nodes_[static_cast<size_t>(i)];
        for (int r = 0; r < n.dim; ++r) {
            double s = 0;
            for (int k = 0; k < n.dim; ++k)
                s += n.d[r * 6 + k] * n.y[k];
            n.x[r] = s;
        }
        if (n.parent < 0) continue;
        const Node& p = nodes_[static_cast<size_t>(n.parent)];
        for (int r = 0; r < n.dim; ++r) {
            double s = 0;
            for (int k = 0; k < p.dim; ++k)
                s += n.l[r * 6 + k] * p.x[k];
            n.x[r] -= s;
        }
    }
}

}  // namespace engine::physics_detail
