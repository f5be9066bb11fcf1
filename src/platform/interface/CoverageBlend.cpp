#include <interface/CoverageBlend.h>

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace BPrivate {

namespace {

// Each channel towards source's by its weight, a channel or a vector of
// them. The sum is at most 65152, so every step fits 16 bits; the compiler
// divides exactly by a multiplication. By reference: a 256-bit value passed
// outside AVX2 code would change the ABI.
template<typename Channels>
[[gnu::always_inline]] inline void MixChannels(Channels& channels, const Channels& weight,
	const Channels& source)
{
	channels = (channels * (255 - weight) + source * weight + 127) / 255;
}

#if defined(__SSE2__)
// Channels widened to 16 bits: two pixels' worth in an SSE2 register, four
// in an AVX2 one.
typedef uint16 Channels8 __attribute__((vector_size(16)));
typedef uint16 Channels16 __attribute__((vector_size(32)));

// Four pixels by the four coverage bytes of coverages; source is the
// colour's channels in 16 bits, twice.
inline __m128i BlendFour(__m128i pixels, uint32 coverages, const Channels8& source,
	__m128i opaque)
{
	const __m128i zero = _mm_setzero_si128();
	// Each pixel's coverage in all four of its bytes.
	__m128i spread = _mm_cvtsi32_si128((int)coverages);
	spread = _mm_unpacklo_epi8(spread, spread);
	spread = _mm_unpacklo_epi16(spread, spread);
	Channels8 low = (Channels8)_mm_unpacklo_epi8(pixels, zero);
	Channels8 high = (Channels8)_mm_unpackhi_epi8(pixels, zero);
	MixChannels(low, (Channels8)_mm_unpacklo_epi8(spread, zero), source);
	MixChannels(high, (Channels8)_mm_unpackhi_epi8(spread, zero), source);
	const __m128i blended = _mm_or_si128(_mm_packus_epi16((__m128i)low, (__m128i)high), opaque);
	const __m128i bare = _mm_cmpeq_epi32(spread, zero);
	return _mm_or_si128(_mm_and_si128(bare, pixels), _mm_andnot_si128(bare, blended));
}

// Eight pixels by the eight coverage bytes of coverages; source is the
// colour's channels in 16 bits, four times.
__attribute__((target("avx2")))
inline __m256i BlendEight(__m256i pixels, uint64 coverages, const Channels16& source,
	__m256i opaque)
{
	const __m256i zero = _mm256_setzero_si256();
	// Each pixel's coverage in its 32 bits, then in its channels' 16 bits.
	// Unpacking works within 128-bit halves: the low unpack takes pixels 0,
	// 1, 4 and 5, the high one 2, 3, 6 and 7, and packing puts them back.
	const __m256i each = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)coverages));
	const __m256i lowWeights = _mm256_shuffle_epi8(each, _mm256_setr_epi8(
		0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,
		0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1));
	const __m256i highWeights = _mm256_shuffle_epi8(each, _mm256_setr_epi8(
		8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,
		8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1));
	Channels16 low = (Channels16)_mm256_unpacklo_epi8(pixels, zero);
	Channels16 high = (Channels16)_mm256_unpackhi_epi8(pixels, zero);
	MixChannels(low, (Channels16)lowWeights, source);
	MixChannels(high, (Channels16)highWeights, source);
	const __m256i blended = _mm256_or_si256(
		_mm256_packus_epi16((__m256i)low, (__m256i)high), opaque);
	return _mm256_blendv_epi8(blended, pixels, _mm256_cmpeq_epi32(each, zero));
}
#endif

}	// namespace

#if defined(__SSE2__)

bool BlendCoverageFour(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque)
{
	const Channels8 source
		= (Channels8)_mm_unpacklo_epi8(_mm_set1_epi32((int)color), _mm_setzero_si128());
	const __m128i opaqueBits = _mm_set1_epi32((int)opaque);
	bool painted = false;
	int x = 0;
	for (; x + 4 <= count; x += 4) {
		uint32 four;
		std::memcpy(&four, coverage + x, sizeof(four));
		// Most of a text's ink is bare.
		if (four == 0)
			continue;
		__m128i* at = (__m128i*)(pixels + x);
		_mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), four, source, opaqueBits));
		painted = true;
	}
	const int rest = count - x;
	uint32 last = 0;
	std::memcpy(&last, coverage + x, (size_t)rest);
	if (last == 0)
		return painted;
	uint32 lastPixels[4] = {};
	std::memcpy(lastPixels, pixels + x, (size_t)rest * sizeof(uint32));
	_mm_storeu_si128((__m128i*)lastPixels,
		BlendFour(_mm_loadu_si128((const __m128i*)lastPixels), last, source, opaqueBits));
	std::memcpy(pixels + x, lastPixels, (size_t)rest * sizeof(uint32));
	return true;
}

__attribute__((target("avx2")))
bool BlendCoverageEight(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque)
{
	const Channels16 source = (Channels16)_mm256_cvtepu8_epi16(_mm_set1_epi32((int)color));
	const __m256i opaqueBits = _mm256_set1_epi32((int)opaque);
	bool painted = false;
	int x = 0;
	for (; x + 8 <= count; x += 8) {
		uint64 eight;
		std::memcpy(&eight, coverage + x, sizeof(eight));
		if (eight == 0)
			continue;
		__m256i* at = (__m256i*)(pixels + x);
		_mm256_storeu_si256(at, BlendEight(_mm256_loadu_si256(at), eight, source, opaqueBits));
		painted = true;
	}
	const int rest = count - x;
	uint64 last = 0;
	std::memcpy(&last, coverage + x, (size_t)rest);
	if (last == 0)
		return painted;
	// The lanes of the pixels left, which alone are read and written.
	const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest),
		_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
	int* at = (int*)(pixels + x);
	_mm256_maskstore_epi32(at, lanes,
		BlendEight(_mm256_maskload_epi32(at, lanes), last, source, opaqueBits));
	return true;
}

CoverageBlend FastestCoverageBlend()
{
	static const CoverageBlend fastest
		= __builtin_cpu_supports("avx2") ? BlendCoverageEight : BlendCoverageFour;
	return fastest;
}

#else

namespace {

bool BlendCoverageOne(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque)
{
	bool painted = false;
	for (int x = 0; x < count; x++) {
		const uint32 weight = coverage[x];
		if (weight == 0)
			continue;
		uint32 blended = opaque;
		for (int shift = 0; shift < 32; shift += 8) {
			uint32 channel = (pixels[x] >> shift) & 0xff;
			MixChannels(channel, weight, (color >> shift) & 0xff);
			blended |= channel << shift;
		}
		pixels[x] = blended;
		painted = true;
	}
	return painted;
}

}	// namespace

CoverageBlend FastestCoverageBlend()
{
	return BlendCoverageOne;
}

#endif

}	// namespace BPrivate
