// tacno.h: exact integers of any size, and the exact value a person meant by
// a coordinate.
//
// The segment-triangle intersection decides on the values the person meant,
// not on the doubles that hold them: 0.1 pressed three times is 0.3, though
// the double drifts to 0.30000000000000004. Namera recovers that value from
// the double (see its comment for the rule); Ceo is the integer arithmetic
// the exact decisions are made in, only where a floating-point filter cannot
// decide. Ceo is plain C++ (32-bit limbs in a vector), so it builds and gives
// the same answers on every platform the program is built for.
#ifndef KOLVANTA_TACNO_H
#define KOLVANTA_TACNO_H

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tacno {

// A signed integer of any size: a sign and a magnitude, the magnitude in
// 32-bit limbs from the least significant, with no leading zero limb (zero
// has no limbs and is never negative).
class Ceo {
  public:
    Ceo() = default;
    explicit Ceo(long long v) : negativan_(v < 0) {
        unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
        for (; m != 0; m >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(m));
    }

    // -1, 0 or 1.
    int Znak() const { return limbs_.empty() ? 0 : (negativan_ ? -1 : 1); }

    Ceo operator-() const {
        Ceo r = *this;
        r.negativan_ = !limbs_.empty() && !negativan_;
        return r;
    }
    friend Ceo operator+(const Ceo& a, const Ceo& b) {
        if (a.negativan_ == b.negativan_)
            return Ceo(a.negativan_, Saberi(a.limbs_, b.limbs_));
        if (UporediApsolutno(a, b) >= 0)
            return Ceo(a.negativan_, Oduzmi(a.limbs_, b.limbs_));
        return Ceo(b.negativan_, Oduzmi(b.limbs_, a.limbs_));
    }
    friend Ceo operator-(const Ceo& a, const Ceo& b) { return a + (-b); }
    friend Ceo operator*(const Ceo& a, const Ceo& b) {
        if (a.limbs_.empty() || b.limbs_.empty())
            return Ceo();
        std::vector<std::uint32_t> p(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); i++) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); j++) {
                const std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + p[i + j] + carry;
                p[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            p[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        return Ceo(a.negativan_ != b.negativan_, std::move(p));
    }
    friend bool operator==(const Ceo& a, const Ceo& b) {
        return a.negativan_ == b.negativan_ && a.limbs_ == b.limbs_;
    }

    // -1, 0 or 1 as |a| is less than, equal to or greater than |b|.
    friend int UporediApsolutno(const Ceo& a, const Ceo& b) {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // The value times 2^bits (bits >= 0).
    Ceo Pomeri(int bits) const {
        if (limbs_.empty())
            return *this;
        std::vector<std::uint32_t> r(static_cast<std::size_t>(bits / 32), 0);
        const int s = bits % 32;
        std::uint32_t carry = 0;
        for (std::uint32_t l : limbs_) {
            r.push_back(s == 0 ? l : (l << s) | carry);
            carry = s == 0 ? 0 : l >> (32 - s);
        }
        r.push_back(carry);
        return Ceo(negativan_, std::move(r));
    }

    // The value times 10^k (k >= 0).
    Ceo PutaDeset(int k) const {
        Ceo r = *this;
        for (; k >= 9; k -= 9)
            r = r * Ceo(1000000000);
        static const long long powers[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
        return r * Ceo(powers[k]);
    }

    // m and e with the value about m 2^e, m in [0.5, 1) (0 for zero), to a
    // relative 2^-52 or so: for printing a ratio, never for a decision.
    double Mantisa(long* e) const {
        if (limbs_.empty()) {
            *e = 0;
            return 0;
        }
        const std::size_t n = limbs_.size();
        double m = 0;
        for (std::size_t i = n >= 3 ? n - 3 : 0; i < n; i++)
            m = std::ldexp(static_cast<double>(limbs_[i]), 32 * static_cast<int>(i + 3 - n)) + m;
        int f;
        m = std::frexp(m, &f);
        *e = f + 32 * (static_cast<long>(n) - 3);
        return negativan_ ? -m : m;
    }

  private:
    bool negativan_ = false;
    std::vector<std::uint32_t> limbs_;

    Ceo(bool negativan, std::vector<std::uint32_t> limbs) : limbs_(std::move(limbs)) {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
        negativan_ = negativan && !limbs_.empty();
    }
    static std::vector<std::uint32_t> Saberi(const std::vector<std::uint32_t>& a,
                                             const std::vector<std::uint32_t>& b) {
        const std::vector<std::uint32_t>& veci = a.size() >= b.size() ? a : b;
        const std::vector<std::uint32_t>& manji = a.size() >= b.size() ? b : a;
        std::vector<std::uint32_t> r(veci.size() + 1, 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < veci.size(); i++) {
            const std::uint64_t t =
                std::uint64_t{veci[i]} + (i < manji.size() ? manji[i] : 0) + carry;
            r[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[veci.size()] = static_cast<std::uint32_t>(carry);
        return r;
    }
    // a - b for |a| >= |b|.
    static std::vector<std::uint32_t> Oduzmi(const std::vector<std::uint32_t>& a,
                                             const std::vector<std::uint32_t>& b) {
        std::vector<std::uint32_t> r(a.size(), 0);
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.size(); i++) {
            std::int64_t t = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
            borrow = t < 0 ? 1 : 0;
            r[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        return r;
    }
};

// The whole square root of m >= 0, rounded down: found bit by bit, from
// the highest, keeping the root's square beside it (shifts and sums only).
inline Ceo Koren(const Ceo& m) {
    long e;
    m.Mantisa(&e); // m < 2^e
    Ceo r, kvadrat;
    for (long bit = e / 2 + 1; bit >= 0; bit--) {
        const int b = static_cast<int>(bit);
        const Ceo probni = kvadrat + r.Pomeri(b + 1) + Ceo(1).Pomeri(2 * b);
        if (UporediApsolutno(probni, m) <= 0) {
            r = r + Ceo(1).Pomeri(b);
            kvadrat = probni;
        }
    }
    return r;
}

// Distance within which a coordinate counts as on the grid of 1/3000000:
// 1e-9, in scene units.
constexpr double Tolerancija = 1e-9;

// The value a person meant by the coordinate x (finite), exactly:
//   (brojilac / 3000000) 10^-k 2^-b, with k >= 0 and b >= 0.
//
// The rule, in this order:
//   1. Grid. When |x| < 2^31 and x lies within Tolerancija of a multiple
//      n / 3000000, it means n / 3000000 (k = 0, b = 0). The grid holds every
//      value the keys (tenths), the demonstration (1/600) and a decimal with
//      up to six places can give; the drift that repeated steps leave in the
//      double stays below a third of Tolerancija within +-1000.
//   2. Decimal. Otherwise, for the fewest places k from 0 to 22 at which some
//      whole n, |n| < 2^53, has n / 10^k read back to x, it means n / 10^k:
//      the shortest decimal that reads back to x, when that has at most 15
//      significant digits. A decimal with seven or eight places (not on the
//      grid) is at least 3.3e-9 off the grid, so rule 1 never takes it.
//   3. Otherwise it means the double itself, m 2^e.
struct Vrednost {
    Ceo brojilac;
    int k = 0; // power of ten in the denominator
    int b = 0; // power of two in the denominator
};

inline Vrednost Namera(double x) {
    if (std::fabs(x) < 2147483648.0) {
        const double n = std::nearbyint(x * 3e6);
        if (std::fabs(x - n / 3e6) <= Tolerancija)
            return {Ceo(static_cast<long long>(n)), 0, 0};
    }
    double scale = 1;
    for (int k = 0; k <= 22; k++, scale *= 10) {
        const double n0 = std::nearbyint(x * scale);
        for (double n : {n0, n0 - 1, n0 + 1})
            if (std::fabs(n) < 9007199254740992.0 && n / scale == x)
                return {Ceo(static_cast<long long>(n)) * Ceo(3000000), k, 0};
    }
    int e;
    const double m = std::frexp(x, &e); // x = m 2^e, 0.5 <= |m| < 1
    const Ceo mantissa = Ceo(static_cast<long long>(std::ldexp(m, 53))) * Ceo(3000000);
    e -= 53; // x = mantissa 2^e / 3000000
    if (e >= 0)
        return {mantissa.Pomeri(e), 0, 0};
    return {mantissa, 0, -e};
}

} // namespace tacno

#endif
