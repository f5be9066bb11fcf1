// One typed character in a BTextView holding 100 KB of wrapped text, with
// the update pass that redraws it (target: under 2 ms). The view sits in a
// scroll view with a vertical bar, as in a window; the keystrokes go to
// KeyDown on the benchmark's thread with the window locked, and the
// window is never shown, so the figures are layout and drawing without a
// screen.

#include <interface/ScrollView.h>
#include <interface/TextView.h>
#include <interface/Window.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>


namespace {

std::string HundredKilobytes()
{
	const char* words[] = { "syslog ", "message ", "from ", "host ", "kernel: ", "disk ",
		"full ", "on ", "/dev/sda1 ", "retrying ", "in ", "5 ", "seconds. " };
	std::mt19937 random(1);
	std::string text;
	while (text.size() < 100 * 1024) {
		text += words[random() % std::size(words)];
		// Now and then a paragraph ends.
		if (random() % 40 == 0)
			text += "\n";
	}
	return text;
}

struct TextWindow {
	BWindow* window;
	BTextView* view;

	TextWindow()
	{
		window = new BWindow(BRect(0, 0, 599, 399), "bench", B_TITLED_WINDOW, 0);
		view = new BTextView(BRect(0, 0, 583, 398), "text", BRect(4, 4, 579, 4000),
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		window->AddChild(new BScrollView("scroll", view, B_FOLLOW_ALL_SIDES, 0, false, true,
			B_PLAIN_BORDER));
		window->Lock();
		std::string text = HundredKilobytes();
		view->SetText(text.c_str());
		view->MakeFocus(true);
		window->UpdateIfNeeded();
	}

	~TextWindow() { window->Quit(); }

	// The caret in the middle of a paragraph at offset, with its line in sight.
	void PutCaretAt(int32 offset)
	{
		view->Select(offset, offset);
		view->ScrollToSelection();
		window->UpdateIfNeeded();
	}
};

void TypeAndDraw(benchmark::State& state, int32 offset)
{
	TextWindow test;
	test.PutCaretAt(offset);
	bool type = true;
	for (auto _ : state) {
		// Typing and taking back keeps the text at 100 KB.
		test.view->KeyDown(type ? "x" : "\b", 1);
		test.window->UpdateIfNeeded();
		type = !type;
	}
	state.counters["bytes"] = test.view->TextLength();
	state.counters["lines"] = test.view->CountLines();
}

void BM_TypeAtTheStart(benchmark::State& state)
{
	TypeAndDraw(state, 3);
}
BENCHMARK(BM_TypeAtTheStart)->Unit(benchmark::kMillisecond);

void BM_TypeInTheMiddle(benchmark::State& state)
{
	TypeAndDraw(state, 50 * 1024 + 3);
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMillisecond);

void BM_TypeAtTheEnd(benchmark::State& state)
{
	TypeAndDraw(state, 100 * 1024);
}
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMillisecond);

// Laying out the whole text once, for comparison: what a keystroke would
// cost without the relayout of the touched lines only.
void BM_SetText(benchmark::State& state)
{
	TextWindow test;
	std::string text = HundredKilobytes();
	for (auto _ : state)
		test.view->SetText(text.c_str());
}
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);

}	// namespace
