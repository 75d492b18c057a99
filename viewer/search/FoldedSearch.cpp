#include "viewer/search/FoldedSearch.h"

#include "textfile/Cp1251.h"

#include <QChar>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

struct LowerTables {
    std::array<unsigned char, 256> lower{};
    // Bytes that a decoded, lower-cased line can hold: 0 and the lower-cased
    // characters of the codes 32 to 255.
    std::array<bool, 256> reachable{};

    LowerTables() {
        for (int b = 0; b < 256; ++b) {
            const QString lowered = QString(cp1251::decodeByte(static_cast<unsigned char>(b))).toLower();
            // Every windows-1251 character lower-cases to one windows-1251
            // character; the byte itself stands in should that ever not hold.
            const int byte = lowered.size() == 1 ? cp1251::byteOf(lowered[0].unicode()) : -1;
            lower[b] = static_cast<unsigned char>(byte >= 0 ? byte : b);
        }
        reachable[0] = true;
        for (int b = 32; b < 256; ++b) reachable[lower[b]] = true;
    }
};

const LowerTables& lowerTables() {
    static const LowerTables tables;
    return tables;
}

}  // namespace

const std::array<unsigned char, 256>& lowerBytes() { return lowerTables().lower; }

Needle MakeNeedle(const QString& lowerCased) {
    Needle needle;
    needle.bytes.reserve(lowerCased.size());
    const auto& reachable = lowerTables().reachable;
    for (qsizetype i = 0; i < lowerCased.size(); ++i) {
        const QChar c = lowerCased[i];
        const int byte = c.isSurrogate() ? -1 : cp1251::byteOf(c.unicode());
        if (byte < 0 || !reachable[byte]) {
            needle.possible = false;
            needle.bytes.clear();
            return needle;
        }
        needle.bytes.append(static_cast<char>(byte));
    }
    return needle;
}

FoldedMatcher::FoldedMatcher(const Needle& needle, const scrambler::Table& decode)
    : needle_(needle.bytes), possible_(needle.possible) {
    const auto& lower = lowerBytes();
    for (int b = 0; b < 256; ++b) fold_[b] = lower[static_cast<unsigned char>(decode[b])];
    if (!possible_ || needle_.isEmpty()) return;

    // Collects the stored bytes folding to `target`; false when there are more than two.
    auto preimage = [this](unsigned char target, unsigned char (&out)[2]) {
        int count = 0;
        for (int b = 0; b < 256; ++b) {
            if (fold_[b] != target) continue;
            if (count == 2) return false;
            out[count++] = static_cast<unsigned char>(b);
        }
        if (count == 0) return false;
        if (count == 1) out[1] = out[0];
        return true;
    };
    vector_ = preimage(static_cast<unsigned char>(needle_.front()), first_) &&
              preimage(static_cast<unsigned char>(needle_.back()), last_);
}

bool FoldedMatcher::restMatches(const unsigned char* p) const {
    const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
    for (qsizetype k = 0, m = needle_.size(); k < m; ++k)
        if (fold_[p[k]] != n[k]) return false;
    return true;
}

bool FoldedMatcher::scalarContains(const unsigned char* p, qsizetype n) const {
    const unsigned char first = static_cast<unsigned char>(needle_.front());
    for (qsizetype i = 0, last = n - needle_.size(); i <= last; ++i)
        if (fold_[p[i]] == first && restMatches(p + i)) return true;
    return false;
}

bool FoldedMatcher::contains(const char* text, qsizetype n) const {
    if (!possible_) return false;
    const qsizetype m = needle_.size();
    if (m == 0) return true;
    if (n < m) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
#if defined(__SSE2__)
    if (vector_) {
        // Sixteen candidate starts at a time: the first and the last needle
        // byte must both fit before the whole needle is compared.
        const __m128i f0 = _mm_set1_epi8(static_cast<char>(first_[0]));
        const __m128i f1 = _mm_set1_epi8(static_cast<char>(first_[1]));
        const __m128i l0 = _mm_set1_epi8(static_cast<char>(last_[0]));
        const __m128i l1 = _mm_set1_epi8(static_cast<char>(last_[1]));
        const qsizetype lastStart = n - m;
        if (lastStart < 15) return scalarContains(p, n);
        // Candidate starts i .. i + 15 whose bit is set in `wanted`.
        auto block = [&](qsizetype i, unsigned wanted) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
            const __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                                              _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1)));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) & wanted;
            while (mask) {
                if (restMatches(p + i + std::countr_zero(mask))) return true;
                mask &= mask - 1;
            }
            return false;
        };
        qsizetype i = 0;
        for (; i + 15 <= lastStart; i += 16)
            if (block(i, 0xFFFF)) return true;
        // The last starts: one more block that ends at the last start,
        // overlapping the starts already looked at.
        if (i <= lastStart) return block(lastStart - 15, 0xFFFFu << (i - (lastStart - 15)) & 0xFFFF);
        return false;
    }
#endif
    return scalarContains(p, n);
}

}  // namespace search
