// Text coverage laid over a row of pixels: every form this processor runs,
// four pixels a step and eight, against the rounded mix worked out one
// channel at a time, and touching only the pixels it is given.

#include <interface/CoverageBlend.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace BPrivate;

namespace {

struct Form {
	const char*		name;
	CoverageBlend	blend;
};

// The forms to check here; eight pixels a step only where the processor
// runs it, which is said once.
std::vector<Form> Forms()
{
	std::vector<Form> forms = { { "four a step", BlendCoverageFour } };
	if (__builtin_cpu_supports("avx2"))
		forms.push_back({ "eight a step", BlendCoverageEight });
	else
		std::printf("no AVX2 on this processor: eight pixels a step not checked\n");
	return forms;
}

uint32 Expected(uint32 pixel, uint32 color, uint32 weight, uint32 opaque)
{
	if (weight == 0)
		return pixel;
	uint32 blended = opaque;
	for (int shift = 0; shift < 32; shift += 8) {
		uint32 d = (pixel >> shift) & 0xff;
		uint32 s = (color >> shift) & 0xff;
		blended |= (d * (255 - weight) + s * weight + 127) / 255 << shift;
	}
	return blended;
}

// A pixel whose four channels are four different values, all 256 of each
// over the 256 values of i.
uint32 Spread(uint32 i)
{
	return ((i * 7 + 3) & 0xff) << 24 | (i ^ 0x5a) << 16 | (255 - i) << 8 | i;
}

}	// namespace

TEST(CoverageBlend, EveryChannelTakesTheRoundedMixForEveryValueAndCoverage)
{
	// Each row's 256 pixels take every destination value in each channel,
	// and over the 256 rows every coverage meets every one of them; every
	// colour, half of them with opaque bits.
	for (const Form& form : Forms()) {
		SCOPED_TRACE(form.name);
		std::vector<uint32> pixels(256);
		std::vector<uint8> coverage(256);
		int wrong = 0;
		for (uint32 s = 0; s < 256; s++) {
			const uint32 color = Spread(255 - s);
			const uint32 opaque = s % 2 == 0 ? 0xff000000 : 0;
			for (uint32 row = 0; row < 256; row++) {
				for (uint32 i = 0; i < 256; i++) {
					pixels[i] = Spread(i);
					coverage[i] = (uint8)(row + i * 37);
				}
				form.blend(pixels.data(), coverage.data(), 256, color, opaque);
				for (uint32 i = 0; i < 256; i++) {
					uint32 want = Expected(Spread(i), color, coverage[i], opaque);
					if (pixels[i] != want && ++wrong <= 5) {
						ADD_FAILURE() << std::hex << "pixel " << Spread(i) << " towards " << color
							<< " by " << (int)coverage[i] << ": " << pixels[i] << " instead of "
							<< want;
					}
				}
			}
		}
		EXPECT_EQ(wrong, 0);
	}
}

TEST(CoverageBlend, OnlyTheGivenPixelsChangeWhateverTheCountAndWhereItStarts)
{
	// Rows of every count up to a few steps of eight, from every place in a
	// step, with coverage bare, full, sparse, or only in their last pixel;
	// the pixels on either side have coverage, which must not be taken.
	struct Pattern {
		const char*	name;
		int			(*at)(int i, int count, std::mt19937& random);
	};
	const Pattern kPatterns[] = {
		{ "bare", [](int, int, std::mt19937&) { return 0; } },
		{ "full", [](int, int, std::mt19937&) { return 255; } },
		{ "sparse", [](int, int, std::mt19937& random) {
			return random() % 3 == 0 ? (int)(random() % 256) : 0; } },
		{ "last only", [](int i, int count, std::mt19937&) { return i == count - 1 ? 200 : 0; } },
	};
	const int kMargin = 9;
	const uint32 kColor = 0xff102030;
	std::mt19937 random(17);
	for (const Form& form : Forms()) {
		for (const Pattern& pattern : kPatterns) {
			for (int start = 0; start < 8; start++) {
				for (int count = 0; count <= 35; count++) {
					SCOPED_TRACE(std::string(form.name) + ", " + pattern.name + ": "
						+ std::to_string(count) + " from " + std::to_string(start));
					const int total = kMargin + start + count + kMargin;
					std::vector<uint32> pixels(total);
					std::vector<uint8> coverage(total, 99);
					for (int i = 0; i < total; i++)
						pixels[i] = 0x80000000 | (uint32)random() >> 8;
					bool covered = false;
					for (int i = 0; i < count; i++) {
						coverage[kMargin + start + i] = (uint8)pattern.at(i, count, random);
						covered |= coverage[kMargin + start + i] != 0;
					}
					const std::vector<uint32> before = pixels;
					uint32* row = pixels.data() + kMargin + start;
					EXPECT_EQ(form.blend(row, coverage.data() + kMargin + start, count, kColor,
						0xff000000), covered);
					for (int i = 0; i < total; i++) {
						const int x = i - kMargin - start;
						uint32 want = x >= 0 && x < count
							? Expected(before[i], kColor, coverage[i], 0xff000000) : before[i];
						ASSERT_EQ(pixels[i], want) << "at " << x;
					}
				}
			}
		}
	}
}
