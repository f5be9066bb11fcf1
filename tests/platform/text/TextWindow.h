#ifndef _TESTS_TEXT_WINDOW_H
#define _TESTS_TEXT_WINDOW_H

// A window on a grey panel for the text and scroll view tests, keeping
// every message of kInvoked or kModified that its views send it.

#include "../interface/fixture/WindowTest.h"

#include <app/Message.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace testing_text {

using namespace testing_window;

const uint32 kInvoked = 'txi1';
const uint32 kModified = 'txm1';

class TextWindow : public BWindow {
public:
	TextWindow()
		:
		BWindow(BRect(100, 100, 420, 340), "text", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		fPanel = new BView(Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		fPanel->SetViewColor(216, 216, 216);
		AddChild(fPanel);
	}

	BView* Panel() const { return fPanel; }

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kInvoked && message->what != kModified) {
			BWindow::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(message->what);
		fChanged.notify_all();
	}

	size_t Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		size_t count = 0;
		for (uint32 code : fMessages)
			count += code == what;
		return count;
	}

private:
	BView* fPanel;
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<uint32> fMessages;
};

class TextWindowTest : public testing::Test {
protected:
	void SetUp() override { fWindow = new TextWindow; }
	void TearDown() override { Close(fWindow); }

	template<typename T>
	T* Add(T* view)
	{
		fWindow->Panel()->AddChild(view);
		return view;
	}

	void Show() { ShowAndWait(fWindow); }

	// Waits until what the window was sent has been handled, and what that
	// handling posted in turn.
	void Settle()
	{
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	void Type(const char* bytes, uint32 modifiers = 0)
	{
		ASSERT_EQ(TestInterface::TypeKey(fWindow, bytes, modifiers), B_OK);
	}

	void Click(BPoint where, uint32 modifiers = 0)
	{
		ASSERT_EQ(TestInterface::Click(fWindow, where, B_PRIMARY_MOUSE_BUTTON, modifiers), B_OK);
	}

	rgb_color Pixel(float x, float y) { return TestInterface::PixelAt(fWindow, BPoint(x, y)); }

	TextWindow* fWindow;
};

}	// namespace testing_text

#endif
