#include <bubblehelp/BubbleHelper.h>

#include <app/Application.h>
#include <app/TokenSpace.h>
#include <interface/Screen.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <server/PointerActivity.h>
#include <support/Errors.h>

#include <algorithm>
#include <cmath>
#include <vector>

using BPrivate::PointerActivity;
using BPrivate::TokenSpace;
using BPrivate::kNoToken;

namespace {

const bigtime_t kTick = 100000;
// Never wait long for a busy window: its tip can wait for the next tick.
const bigtime_t kLockTimeout = 20000;
const float kPadding = 4;
// Below and right of the pointer, clear of its arrow.
const BPoint kTipOffset(8, 20);
const rgb_color kTipColor = { 255, 255, 208, 255 };
const rgb_color kTipBorderColor = { 96, 96, 96, 255 };
const char* kTipWindowTitle = "bubble help";


std::vector<std::string> LinesOf(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while (true) {
		size_t end = text.find('\n', start);
		lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
		if (end == std::string::npos)
			return lines;
		start = end + 1;
	}
}


// The text of one tip, line under line, in a pale box.
class TipView : public BView {
public:
	TipView()
		:
		BView(BRect(0, 0, 10, 10), "bubble", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
		SetViewColor(kTipColor);
		SetLowColor(kTipColor);
	}

	void SetText(const std::string& text)
	{
		fLines = LinesOf(text);
		Invalidate();
	}

	BRect PreferredBounds() const
	{
		float width = 0;
		for (const std::string& line : fLines)
			width = std::max(width, StringWidth(line.c_str()));
		return BRect(0, 0, ceilf(width) + 2 * kPadding,
			_LineHeight() * fLines.size() + 2 * kPadding - 1);
	}

	void Draw(BRect) override
	{
		font_height height;
		GetFontHeight(&height);
		float lineHeight = _LineHeight();
		SetHighColor(0, 0, 0);
		float baseline = kPadding + ceilf(height.ascent) - 1;
		for (const std::string& line : fLines) {
			DrawString(line.c_str(), BPoint(kPadding, baseline));
			baseline += lineHeight;
		}
		SetHighColor(kTipBorderColor);
		StrokeRect(Bounds());
	}

private:
	float _LineHeight() const
	{
		font_height height;
		GetFontHeight(&height);
		return ceilf(height.ascent + height.descent + height.leading);
	}

	std::vector<std::string> fLines;
};


// A borderless window above all others that never takes the focus, so the
// window the pointer is in stays active.
class TipWindow : public BWindow {
public:
	TipWindow()
		:
		BWindow(BRect(0, 0, 10, 10), kTipWindowTitle, B_NO_BORDER_WINDOW_LOOK,
			B_FLOATING_ALL_WINDOW_FEEL,
			B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
				| B_NOT_RESIZABLE | B_AVOID_FOCUS),
		fView(new TipView)
	{
		AddChild(fView);
	}

	// With the window locked.
	void ShowText(const std::string& text, BPoint screenWhere)
	{
		fView->SetText(text);
		BRect bounds = fView->PreferredBounds();
		ResizeTo(bounds.Width(), bounds.Height());

		BPoint where = screenWhere + kTipOffset;
		BRect screen = BScreen(this).Frame();
		if (screen.IsValid()) {
			// Keep the tip on the screen; above the pointer when there is no room below.
			if (where.x + bounds.Width() > screen.right)
				where.x = std::max(screen.left, screen.right - bounds.Width());
			if (where.y + bounds.Height() > screen.bottom)
				where.y = std::max(screen.top, screenWhere.y - bounds.Height() - 4);
		}
		MoveTo(where);
		if (IsHidden())
			Show();
	}

private:
	TipView*		fView;		// owned by the window
};

}	// namespace


BubbleHelper::BubbleHelper()
	:
	fEnabled(true),
	fQuitting(false),
	fWakeUp(false),
	fWatcher(-1),
	fTipShown(false),
	fLastHover(),
	fRestingSince(0),
	fSuppressed(false)
{
	fWatcher = spawn_thread(_WatcherEntry, "helper", B_LOW_PRIORITY, this);
	if (fWatcher >= 0)
		resume_thread(fWatcher);
}


BubbleHelper::~BubbleHelper()
{
	fQuitting = true;
	PointerActivity::Wake();
	if (fWatcher >= 0) {
		status_t ignored;
		wait_for_thread(fWatcher, &ignored);
	}
	if (fTipWindow.LockTarget()) {
		BLooper* window = NULL;
		fTipWindow.Target(&window);
		window->Quit();
	}
}


void BubbleHelper::SetHelp(BView* view, const char* text)
{
	if (view == NULL)
		return;
	int32 token = TokenSpace::Default().HandlerToken(view);
	if (token == kNoToken)
		return;
	std::lock_guard<std::mutex> guard(fLock);
	fHelp.erase(token);
	if (text != NULL)
		fHelp[token] = Help{ view, text };
}


void BubbleHelper::EnableHelp(bool enable)
{
	fEnabled = enable;
	// A watcher asleep while help was off looks again, the pointer may rest on a view.
	fWakeUp = true;
	PointerActivity::Wake();
	if (enable)
		return;

	// A tip on screen goes now, not at the watcher's next look.
	BMessenger tipWindow;
	{
		std::lock_guard<std::mutex> guard(fLock);
		tipWindow = fTipWindow;
	}
	if (!tipWindow.LockTarget())
		return;
	BLooper* looper = NULL;
	tipWindow.Target(&looper);
	BWindow* window = static_cast<BWindow*>(looper);
	if (!window->IsHidden())
		window->Hide();
	looper->Unlock();
}


bool BubbleHelper::IsEnabled() const
{
	return fEnabled;
}


int32 BubbleHelper::_WatcherEntry(void* helper)
{
	static_cast<BubbleHelper*>(helper)->_Watch();
	return 0;
}


void BubbleHelper::_Watch()
{
	bool away = false;
	uint64 seen = 0;
	while (!fQuitting) {
		// With the pointer away from the program's windows there is nothing
		// to look at until the server sees it over one again.
		if (away)
			PointerActivity::WaitForChange(seen, [this] { return fQuitting || fWakeUp; });
		else
			snooze(kTick);
		fWakeUp = false;
		thread_safe_point();
		if (fQuitting)
			break;
		_ForgetDeletedViews();
		// Taken before the look, so that a change during it ends the next wait.
		seen = PointerActivity::Count();

		Hover hover = fEnabled ? _FindHover() : Hover();
		// A busy window is no sign that the pointer moved; the next tick asks again.
		away = false;
		if (hover.unknown)
			continue;
		bigtime_t now = system_time();
		bool moved = !hover.SamePlace(fLastHover);
		if (moved) {
			fRestingSince = now;
			fSuppressed = false;
		}
		if (hover.buttons != 0)
			fSuppressed = true;
		fLastHover = hover;

		bool wanted = hover.viewToken != kNoToken && !fSuppressed
			&& now - fRestingSince >= kRestDelay;
		if (fTipShown && (!wanted || moved))
			_HideTip();
		else if (!fTipShown && wanted)
			_ShowTip(hover.text, hover.screenWhere);
		away = !hover.inWindow && !fTipShown;
	}
	_HideTip();
}


bool BubbleHelper::Hover::SamePlace(const Hover& other) const
{
	return viewToken == other.viewToken && text == other.text
		&& screenWhere == other.screenWhere && inWindow == other.inWindow;
}


BubbleHelper::Hover BubbleHelper::_FindHover()
{
	Hover hover;
	if (be_app == NULL)
		return hover;

	std::vector<BWindow*> windows;
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++)
		windows.push_back(window);
	BLooper* tipWindow = NULL;
	fTipWindow.Target(&tipWindow);

	TokenSpace& space = TokenSpace::Default();
	for (BWindow* window : windows) {
		// The pointers are only compared until the token space has locked a
		// live window; a window that went meanwhile is skipped.
		if (window == tipWindow)
			continue;
		status_t locked = space.LockLooper(window, kLockTimeout);
		if (locked == B_TIMED_OUT) {
			hover.unknown = true;
			return hover;
		}
		if (locked != B_OK)
			continue;
		BView* top = window->ChildAt(0);
		if (window->IsHidden() || window->IsMinimized() || !window->IsActive() || top == NULL) {
			window->Unlock();
			continue;
		}
		BPoint where;
		uint32 buttons;
		top->GetMouse(&where, &buttons, false);
		BPoint screenWhere = top->ConvertToScreen(where);
		BPoint windowWhere = window->ConvertFromScreen(screenWhere);
		if (!window->Bounds().Contains(windowWhere)) {
			window->Unlock();
			continue;
		}
		hover.inWindow = true;
		hover.screenWhere = screenWhere;
		hover.buttons = buttons;

		// The innermost view with help under the pointer; a help entry stands
		// for this view only while its token lives, so an address taken over
		// by a new view after a deletion never matches.
		std::lock_guard<std::mutex> guard(fLock);
		for (BView* view = window->FindView(windowWhere); view != NULL; view = view->Parent()) {
			auto found = std::find_if(fHelp.begin(), fHelp.end(),
				[view](const auto& entry) { return entry.second.view == view; });
			if (found == fHelp.end() || !space.IsHandlerAlive(found->first))
				continue;
			hover.viewToken = found->first;
			hover.text = found->second.text;
			break;
		}
		window->Unlock();
		break;
	}
	return hover;
}


void BubbleHelper::_ForgetDeletedViews()
{
	TokenSpace& space = TokenSpace::Default();
	std::lock_guard<std::mutex> guard(fLock);
	for (auto entry = fHelp.begin(); entry != fHelp.end();) {
		if (space.IsHandlerAlive(entry->first))
			++entry;
		else
			entry = fHelp.erase(entry);
	}
}


void BubbleHelper::_ShowTip(const std::string& text, BPoint screenWhere)
{
	if (!fTipWindow.IsValid()) {
		if (be_app == NULL)
			return;
		TipWindow* window = new TipWindow;
		std::lock_guard<std::mutex> guard(fLock);
		fTipWindow = BMessenger(window);
		// The window's thread starts with its first Show.
	}
	if (!fTipWindow.LockTarget())
		return;
	BLooper* looper = NULL;
	fTipWindow.Target(&looper);
	static_cast<TipWindow*>(looper)->ShowText(text, screenWhere);
	looper->Unlock();
	fTipShown = true;
}


void BubbleHelper::_HideTip()
{
	fTipShown = false;
	if (!fTipWindow.LockTarget())
		return;
	BLooper* looper = NULL;
	fTipWindow.Target(&looper);
	BWindow* window = static_cast<BWindow*>(looper);
	if (!window->IsHidden())
		window->Hide();
	looper->Unlock();
}
