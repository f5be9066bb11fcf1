// A list cell's text of about 120 characters laid over its background, the
// coverage already composed: four pixels a step and, where the processor
// has AVX2, eight.

#include <interface/CoverageBlend.h>
#include <interface/Font.h>
#include <interface/FontData.h>
#include <interface/TextCoverage.h>
#include <server/TestInterface.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Composes the coverage once, before the loop, so the measured part is the fill and the blend.
// Both blend functions get the same text and background this way.
void BlendText(benchmark::State& state, BPrivate::CoverageBlend blend)
{
	if (BPrivate::TestInterface::WaitForServer() != B_OK) {
		state.SkipWithError("no display server");
		return;
	}
	const BPrivate::QtFont* font = BPrivate::QtFontFor(*be_plain_font);
	BPrivate::TextCoverage coverage;
	const QString text = "<13>Dec 25 04:00:00 host-7 sshd[2291]: message number 4711 with some "
		"more text to make it about 120 bytes long, AVAWToTy 90210";
	if (font == NULL
		|| !BPrivate::ComposeTabledText(*font, text, QPoint(0, 12), QRect(0, 0, 1000, 16),
			&coverage)
		|| coverage.ink.isEmpty()) {
		state.SkipWithError("the text is not tabled");
		return;
	}
	const int width = coverage.ink.width();
	std::vector<uint32> pixels((size_t)width * coverage.ink.height());
	for (auto _ : state) {
		// Every pass starts from the same background, or the text would be laid over the result of
		// the pass before. This fill counts in the measured time.
		std::fill(pixels.begin(), pixels.end(), 0xffffffff);
		for (int y = 0; y < coverage.ink.height(); y++) {
			// Pixel rows are packed at the ink's width while coverage rows lie stride bytes apart:
			// row 2 starts at pixel 2 * width but at byte 2 * stride.
			blend(pixels.data() + (size_t)y * width, coverage.bytes.data() + y * coverage.stride,
				width, 0xff000000, 0xff000000);
		}
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetItemsProcessed(state.iterations() * (int64_t)pixels.size());
}

void BM_BlendTextFour(benchmark::State& state)
{
	BlendText(state, BPrivate::BlendCoverageFour);
}
BENCHMARK(BM_BlendTextFour);

void BM_BlendTextEight(benchmark::State& state)
{
	// Asked at run time, so a processor without AVX2 reports a skipped benchmark and never reaches
	// the eight-pixel code.
	if (!__builtin_cpu_supports("avx2")) {
		state.SkipWithError("no AVX2 here");
		return;
	}
	BlendText(state, BPrivate::BlendCoverageEight);
}
BENCHMARK(BM_BlendTextEight);

}	// namespace
