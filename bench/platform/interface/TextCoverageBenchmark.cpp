// A list cell's text of about 120 characters: its coverage put together
// from its glyphs' masks, and that coverage laid over the cell's
// background four pixels a step and, where the processor has AVX2, eight.

#include <interface/CoverageBlend.h>
#include <interface/Font.h>
#include <interface/FontData.h>
#include <interface/TextCoverage.h>
#include <server/TestInterface.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QString kText = "<13>Dec 25 04:00:00 host-7 sshd[2291]: message number 4711 with some "
	"more text to make it about 120 bytes long, AVAWToTy 90210";
const QPoint kPen(0, 12);
const QRect kBox(0, 0, 1000, 16);

// Asks for the font only once the server has answered. On NULL the run is already marked as
// skipped, but SkipWithError does not leave the benchmark, so the caller must return by itself.
const BPrivate::QtFont* PlainFont(benchmark::State& state)
{
	const BPrivate::QtFont* font = BPrivate::TestInterface::WaitForServer() == B_OK
		? BPrivate::QtFontFor(*be_plain_font) : NULL;
	if (font == NULL)
		state.SkipWithError("no display server");
	return font;
}

void BM_ComposeText(benchmark::State& state)
{
	const BPrivate::QtFont* font = PlainFont(state);
	if (font == NULL)
		return;
	// One coverage object serves all passes, so from the second pass on the text is composed into
	// an object that was used before.
	BPrivate::TextCoverage coverage;
	for (auto _ : state) {
		BPrivate::ComposeTabledText(*font, kText, kPen, kBox, &coverage);
		benchmark::DoNotOptimize(coverage.bytes.data());
	}
}
BENCHMARK(BM_ComposeText);

void BlendText(benchmark::State& state, BPrivate::CoverageBlend blend)
{
	const BPrivate::QtFont* font = PlainFont(state);
	if (font == NULL)
		return;
	BPrivate::TextCoverage coverage;
	// Composed here, outside the loop, to keep that cost out of the blend figures. Empty ink is
	// refused too, as it would leave no pixels to blend.
	if (!BPrivate::ComposeTabledText(*font, kText, kPen, kBox, &coverage)
		|| coverage.ink.isEmpty()) {
		state.SkipWithError("the text is not tabled");
		return;
	}
	const int width = coverage.ink.width();
	std::vector<uint32> pixels((size_t)width * coverage.ink.height());
	for (auto _ : state) {
		// Undoes the pass before, so that each blend meets the same background; its cost is part
		// of the figure.
		std::fill(pixels.begin(), pixels.end(), 0xffffffff);
		for (int y = 0; y < coverage.ink.height(); y++) {
			blend(pixels.data() + (size_t)y * width, coverage.bytes.data() + y * coverage.stride,
				width, 0xff000000, 0xff000000);
		}
		benchmark::DoNotOptimize(pixels.data());
	}
	// Counts pixels of the ink box, not characters: ink of 700 x 12 would add 8400 items a pass.
	state.SetItemsProcessed(state.iterations() * (int64_t)pixels.size());
}

void BM_BlendTextFour(benchmark::State& state)
{
	BlendText(state, BPrivate::BlendCoverageFour);
}
BENCHMARK(BM_BlendTextFour);

void BM_BlendTextEight(benchmark::State& state)
{
	if (!__builtin_cpu_supports("avx2")) {
		state.SkipWithError("no AVX2 here");
		return;
	}
	BlendText(state, BPrivate::BlendCoverageEight);
}
BENCHMARK(BM_BlendTextEight);

}	// namespace
