// Moving the list area of a 1270 x 1000 window up by three rows (48 pixels),
// as a list following its newest rows does once a pass: in the ring of rows
// a window's pixels live in, and by MovePixels on a plain image, the way
// it was done before. The cold case empties the caches before each move, as
// the 30 ms between two passes of a window at a low rate of messages do.

#include <server/PixelChanges.h>
#include <server/RingImage.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

const QSize kWindow(1270, 1000);
const QRect kList(0, 16, 1255, 969);
const QPoint kThreeRowsUp(0, -48);

void BM_MoveListInRing(benchmark::State& state)
{
	BPrivate::RingImage ring;
	QImage image = ring.New(kWindow, 0xffd8d8d8);
	for (auto _ : state) {
		ring.Move(&image, kList, kThreeRowsUp);
		benchmark::DoNotOptimize(image.constBits());
	}
}
BENCHMARK(BM_MoveListInRing)->Unit(benchmark::kMicrosecond);

void BM_MoveListInRingCold(benchmark::State& state)
{
	BPrivate::RingImage ring;
	QImage image = ring.New(kWindow, 0xffd8d8d8);
	std::vector<char> other(64 << 20);
	int round = 0;
	for (auto _ : state) {
		state.PauseTiming();
		std::memset(other.data(), ++round, other.size());
		state.ResumeTiming();
		ring.Move(&image, kList, kThreeRowsUp);
		benchmark::DoNotOptimize(image.constBits());
	}
}
BENCHMARK(BM_MoveListInRingCold)->Unit(benchmark::kMicrosecond);

void BM_MoveListInPlainImage(benchmark::State& state)
{
	QImage image(kWindow, QImage::Format_RGB32);
	image.fill(0xffd8d8d8);
	for (auto _ : state) {
		BPrivate::MovePixels(&image, kList, kThreeRowsUp);
		benchmark::DoNotOptimize(image.constBits());
	}
}
BENCHMARK(BM_MoveListInPlainImage)->Unit(benchmark::kMicrosecond);

}	// namespace
