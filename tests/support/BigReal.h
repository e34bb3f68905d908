#pragma once
// Reals at high precision for the tests (MPFR, 256 bits unless told): the
// values that the interval evaluation and the proved pictures are checked
// against, computed independently of both. The functions carry the names of
// <cmath>, so that a generic lambda written once runs on doubles and on
// these (using std::sin; sin(x) finds either).

#include <mpfr.h>

#include <string>
#include <utility>

namespace bigtest {

inline constexpr mpfr_prec_t kPrecision = 256;

/// One real at kPrecision bits, rounded to nearest at every operation.
class TBig {
 public:
  TBig() { mpfr_init2(value_, kPrecision); }
  TBig(double v) : TBig() { mpfr_set_d(value_, v, MPFR_RNDN); }  // NOLINT: implicit by design
  TBig(int v) : TBig() { mpfr_set_si(value_, v, MPFR_RNDN); }    // NOLINT
  /// A decimal text, read exactly up to the precision ("0.1" is 1/10).
  explicit TBig(const char* text) : TBig() { mpfr_set_str(value_, text, 10, MPFR_RNDN); }
  TBig(const TBig& other) : TBig() { mpfr_set(value_, other.value_, MPFR_RNDN); }
  TBig(TBig&& other) noexcept : TBig() { mpfr_swap(value_, other.value_); }
  TBig& operator=(TBig other) {
    mpfr_swap(value_, other.value_);
    return *this;
  }
  ~TBig() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }
  bool IsNaN() const { return mpfr_nan_p(value_) != 0; }
  /// The double below (MPFR_RNDD), above (MPFR_RNDU) or nearest.
  double ToDouble(mpfr_rnd_t rounding = MPFR_RNDN) const { return mpfr_get_d(value_, rounding); }
  std::string Text() const {
    char buffer[128];
    mpfr_snprintf(buffer, sizeof buffer, "%.40Rg", value_);
    return buffer;
  }

  template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
  static TBig Binary(const TBig& a, const TBig& b) {
    TBig r;
    F(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
  static TBig Unary(const TBig& a) {
    TBig r;
    F(r.value_, a.value_, MPFR_RNDN);
    return r;
  }

 private:
  mpfr_t value_;
};

inline TBig operator+(const TBig& a, const TBig& b) { return TBig::Binary<mpfr_add>(a, b); }
inline TBig operator-(const TBig& a, const TBig& b) { return TBig::Binary<mpfr_sub>(a, b); }
inline TBig operator*(const TBig& a, const TBig& b) { return TBig::Binary<mpfr_mul>(a, b); }
inline TBig operator/(const TBig& a, const TBig& b) { return TBig::Binary<mpfr_div>(a, b); }
inline TBig operator-(const TBig& a) { return TBig::Unary<mpfr_neg>(a); }
inline int Compare(const TBig& a, const TBig& b) { return mpfr_cmp(a.get(), b.get()); }
inline bool operator<(const TBig& a, const TBig& b) { return Compare(a, b) < 0; }
inline bool operator>(const TBig& a, const TBig& b) { return Compare(a, b) > 0; }
inline bool operator<=(const TBig& a, const TBig& b) { return Compare(a, b) <= 0; }
inline bool operator>=(const TBig& a, const TBig& b) { return Compare(a, b) >= 0; }
inline bool operator==(const TBig& a, const TBig& b) { return Compare(a, b) == 0; }

inline TBig sin(const TBig& x) { return TBig::Unary<mpfr_sin>(x); }
inline TBig cos(const TBig& x) { return TBig::Unary<mpfr_cos>(x); }
inline TBig tan(const TBig& x) { return TBig::Unary<mpfr_tan>(x); }
inline TBig exp(const TBig& x) { return TBig::Unary<mpfr_exp>(x); }
inline TBig log(const TBig& x) { return TBig::Unary<mpfr_log>(x); }
inline TBig atan(const TBig& x) { return TBig::Unary<mpfr_atan>(x); }
inline TBig asin(const TBig& x) { return TBig::Unary<mpfr_asin>(x); }
inline TBig acos(const TBig& x) { return TBig::Unary<mpfr_acos>(x); }
inline TBig sqrt(const TBig& x) { return TBig::Unary<mpfr_sqrt>(x); }
inline TBig fabs(const TBig& x) { return TBig::Unary<mpfr_abs>(x); }
inline TBig pow(const TBig& x, const TBig& y) { return TBig::Binary<mpfr_pow>(x, y); }

/// pi at the precision.
inline TBig Pi() {
  TBig r;
  mpfr_const_pi(r.get(), MPFR_RNDN);
  return r;
}

}  // namespace bigtest
