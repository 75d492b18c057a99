#include "viewer/catalog/Scrambler.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>

namespace scrambler {

double Random::next() {
    // splitmix64: a full-period 64-bit generator with well-mixed output.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits as a fraction: exactly representable, always below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void Random::seedFromTime() {
    static std::atomic<std::uint64_t> counter{0};
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const std::uint64_t msecs = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    state_ = msecs ^ (static_cast<std::uint64_t>(ticks) << 17) ^ (++counter * 0xD1B54A32D192ED03ULL);
}

Tables buildTables(qint32 kodRnd) {
    Tables t;
    Random random;
    random.reseed(-(static_cast<qint64>(kodRnd) + SdvigRnd));
    for (int i = 32; i <= 255; ++i) {
        int x;
        do {
            x = static_cast<int>(random.next() * 224.0) + 32;
        } while (t.code[x] != 0);
        t.code[x] = i;
        t.decode[i] = x;
    }
    return t;
}

namespace {
std::optional<Random> fixedKeys;
}  // namespace

void useFixedKeySeed(qint64 seed) {
    fixedKeys.emplace();
    fixedKeys->reseed(seed);
}

qint32 drawKodRnd() {
    Random timed;
    if (!fixedKeys) timed.seedFromTime();
    Random& random = fixedKeys ? *fixedKeys : timed;
    return static_cast<qint32>(random.next() * MaxKodRnd) + 1;
}

Encoder::Encoder(const Table& code) {
    for (int i = 0; i < 256; ++i) kod_[size_t(i)] = static_cast<unsigned char>(code[size_t(i)]);
    kod_['\n'] = kod_[' '];
}

void Encoder::into(char* dst, QByteArrayView src) const {
    const auto* in = reinterpret_cast<const unsigned char*>(src.data());
    auto* out = reinterpret_cast<unsigned char*>(dst);
    const unsigned char* kod = kod_.data();
    // A byte at a time: the lookups are independent, so the processor runs
    // several at once (packing eight results into one word chains them, and
    // is half as fast).
    for (qsizetype i = 0, n = src.size(); i < n; ++i) out[i] = kod[in[i]];
}

void encodeInPlace(char* p, qsizetype n, const Table& code) { Encoder(code).into(p, QByteArrayView(p, n)); }

void decodeInto(char* dst, QByteArrayView src, const Table& decode) {
    const auto* in = reinterpret_cast<const unsigned char*>(src.data());
    for (qsizetype i = 0, n = src.size(); i < n; ++i) dst[i] = static_cast<char>(decode[in[i]]);
}

}  // namespace scrambler
