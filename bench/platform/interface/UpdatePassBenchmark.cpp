// A full update pass of a 1000 x 700 window with 50 views (target: under
// 5 ms), and 10,000 Invalidate calls between two passes (target: one pass).
// Passes run on the benchmark's thread with the window locked; the window
// is never shown, so the figures are the pass and the hand-over of its
// pixels, without a screen.

#include <interface/View.h>
#include <interface/Window.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>


namespace {

// Drawn like a control: a bevelled frame, a face and a label.
class PanelView : public BView {
public:
	PanelView(BRect frame, const char* name)
		: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(216, 216, 216);
	}

	void Draw(BRect update) override
	{
		draws++;
		BRect bounds = Bounds();
		SetHighColor(255, 255, 255);
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
		StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
		SetHighColor(150, 150, 150);
		StrokeLine(bounds.RightTop(), bounds.RightBottom());
		StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
		SetHighColor(190, 190, 190);
		FillRect(bounds.InsetByCopy(4, 4));
		SetHighColor(0, 0, 0);
		SetLowColor(190, 190, 190);
		DrawString(Name(), BPoint(8, 20));
	}

	int64 draws = 0;
};

struct TestWindow {
	BWindow* window;
	BView* background;
	PanelView* first;

	TestWindow()
	{
		window = new BWindow(BRect(0, 0, 999, 699), "bench", B_TITLED_WINDOW, 0);
		background = new BView(window->Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		background->SetViewColor(216, 216, 216);
		window->AddChild(background);
		first = NULL;
		// 49 panels in a 7 x 7 grid on the background: 50 views.
		for (int row = 0; row < 7; row++) {
			for (int column = 0; column < 7; column++) {
				std::string name = "panel " + std::to_string(row * 7 + column);
				BRect frame(10 + column * 140, 10 + row * 98, 140 + column * 140, 100 + row * 98);
				auto* panel = new PanelView(frame, name.c_str());
				background->AddChild(panel);
				if (first == NULL)
					first = panel;
			}
		}
		window->Lock();
		window->UpdateIfNeeded();
	}

	~TestWindow() { window->Quit(); }
};

void BM_FullUpdatePass(benchmark::State& state)
{
	TestWindow test;
	for (auto _ : state) {
		test.background->Invalidate();
		test.window->UpdateIfNeeded();
	}
	state.counters["views"] = 50;
}
BENCHMARK(BM_FullUpdatePass)->Unit(benchmark::kMillisecond);

void BM_InvalidateFloodThenPass(benchmark::State& state)
{
	TestWindow test;
	int64 passes = 0;
	for (auto _ : state) {
		int64 before = test.first->draws;
		for (int i = 0; i < 10000; i++)
			test.first->Invalidate(BRect(i % 100, i % 60, i % 100 + 20, i % 60 + 10));
		test.window->UpdateIfNeeded();
		passes += test.first->draws - before;
	}
	state.counters["draws_per_10000_invalidates"]
		= benchmark::Counter((double)passes / (double)state.iterations());
}
BENCHMARK(BM_InvalidateFloodThenPass)->Unit(benchmark::kMillisecond);

}	// namespace
