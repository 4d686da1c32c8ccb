/*
 * Reduces a weighted basket of lognormal forwards to one lognormal by matching its second moment,
 * and gives the correlation between an asset and a basket or between two baskets. basvol reads a
 * full matrix with drifts. basvolt reads a packed triangle and stops each asset's variance at its
 * settlement time. bascorr splits one packed array into basket 1's triangle, basket 2's triangle
 * and the cross rows. It uses basvolt for each basket's forward and volatility, then
 * asset_basket_corr twice: first each asset of basket 2 against basket 1, then basket 1, taken as
 * one asset, against basket 2.
 */
#include "models/twoasset/basket.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/offset_arrays.h"

namespace {

// Releases an unpacked correlation matrix on every path.
class UnpackedCorrelations {
public:
    UnpackedCorrelations(const double* packed, int n) : m_(unpack_correlations(packed, n)), n_(n) {}
    ~UnpackedCorrelations() { double_matrix_free(m_, 0, n_ - 1, 0, n_ - 1); }
    // Copying is deleted because two copies would free the same rows twice.
    UnpackedCorrelations(const UnpackedCorrelations&) = delete;
    UnpackedCorrelations& operator=(const UnpackedCorrelations&) = delete;
    const double* operator[](int i) const { return m_[i]; }

private:
    double** m_;
    int n_;
};

double basket_forward(const double* F, const double* W, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += F[i] * W[i];
    return sum;
}

}  // namespace

double basvol(const double* F, const double* sigma, const double* mu, const double* W,
              const double* C, int n, double T) {
    double sum = 0.0;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // sum builds the squared first moment and total the second moment, pair by pair. For
            // one asset with W 1, F 100, mu 0, sigma 0.2 and T 1: sum is 10000, total is
            // 10000·e^0.04, and the result is sqrt(0.04) = 0.2.
            const double d = W[j] * W[i] * F[j] * F[i] * std::exp((mu[j] + mu[i]) * T);
            sum += d;
            total += d * std::exp(T * sigma[j] * sigma[i] * C[static_cast<size_t>(n) * i + j]);
        }
    }
    return std::sqrt((std::log(total) - std::log(sum)) / T);
}

int packed_correlation_count(int n) { return n * (n - 1) / 2; }

double** unpack_correlations(const double* packed, int n) {
    double** C = double_matrix(0, n - 1, 0, n - 1);
    int next = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) C[i][j] = C[j][i] = packed[next++];
        C[i][i] = 1.0;
    }
    return C;
}

double basvolt(const double* F, const double* sigma, const double* W, const double* Ts,
               const double* packed, double T, int RetType, int n) {
    const double FB = basket_forward(F, W, n);
    // The forward is returned before the T and zero checks, so bascorr can fetch it with RetType 1
    // whatever T is.
    if (RetType != 0) return FB;
    if (FB == 0.0 || T <= 0.0) return 0.0;
    const UnpackedCorrelations C(packed, n);
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Each pair's covariance runs only to the earlier settlement, capped at T, yet the
            // result is divided by the full T. An asset settling at 0.25 in a basket with T = 1
            // adds a quarter of its variance.
            const double t = std::min({Ts[j], Ts[i], T});
            total += W[j] * W[i] * F[j] * F[i] * std::exp(sigma[j] * sigma[i] * C[j][i] * t);
        }
    }
    return std::sqrt(std::log(total / (FB * FB)) / T);
}

double asset_basket_corr(double sigma_x, double tx, const double* F, const double* sigma,
                         const double* Ts, const double* W, double FB, double sigma_B,
                         const double* c, int n) {
    if (basket_forward(F, W, n) == 0.0) return 0.0;
    double acc = 0.0;
    for (int i = 0; i < n; ++i) {
        // Matches E[X·B] / (E[X]·E[B]) to exp(rho·sigma_B·sigma_x·tx) and solves for rho. The
        // recomputed forward only guards against zero; the ratio uses the FB passed in.
        acc += F[i] * W[i] * std::exp(c[i] * sigma[i] * sigma_x * std::min(tx, Ts[i]));
    }
    const double scale = sigma_B * sigma_x * tx;
    if (scale == 0.0) return 0.0;
    return std::log(acc / FB) / scale;
}

double bascorr(const double* F1, const double* F2, const double* sigma1, const double* sigma2,
               const double* W1, const double* W2, const double* Ts1, const double* Ts2,
               const double* packed, double T, int n1, int n2) {
    // The cross rows start after both triangles, as the header lays them out.
    const double* packed2 = packed + packed_correlation_count(n1);
    const double* cross = packed2 + packed_correlation_count(n2);
    const double sigma_B1 = basvolt(F1, sigma1, W1, Ts1, packed, T, 0, n1);
    const double FB1 = basvolt(F1, sigma1, W1, Ts1, packed, T, 1, n1);
    std::vector<double> c(static_cast<size_t>(std::max(n2, 0)));
    for (int j = 0; j < n2; ++j) {
        c[j] = asset_basket_corr(sigma2[j], Ts2[j], F1, sigma1, Ts1, W1, FB1, sigma_B1,
                                 cross + static_cast<size_t>(j) * n1, n1);
    }
    const double sigma_B2 = basvolt(F2, sigma2, W2, Ts2, packed2, T, 0, n2);
    const double FB2 = basvolt(F2, sigma2, W2, Ts2, packed2, T, 1, n2);
    // Basket 1 now acts as one asset with volatility sigma_B1 settling at T, and c holds its
    // correlation with each member of basket 2.
    return asset_basket_corr(sigma_B1, T, F2, sigma2, Ts2, W2, FB2, sigma_B2, c.data(), n2);
}
