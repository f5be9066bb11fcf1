#ifndef _TESTS_DIALOG_DRIVING_H
#define _TESTS_DIALOG_DRIVING_H

// Finding the windows that a command or a blocking dialog opens, and
// driving them as a user would, from the test's own thread.

#include <app/Application.h>
#include <columnlistview/ColumnListView.h>
#include <columnlistview/StringField.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <kernel/OS.h>
#include <server/TestInterface.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialog_driving {

using BPrivate::TestInterface;

// The shown windows of the application with that title, in list order.
inline std::vector<BWindow*>
WindowsTitled(const std::string& title)
{
	std::vector<BWindow*> windows;
	for (int32 index = 0; index < be_app->CountWindows(); index++) {
		BWindow* window = be_app->WindowAt(index);
		if (window != NULL && title == window->Title() && TestInterface::IsOnScreen(window))
			windows.push_back(window);
	}
	return windows;
}


// Waits up to five seconds for a shown window with that title and for its
// first update pass; NULL when none comes.
inline BWindow*
WaitForWindow(const std::string& title, size_t count = 1)
{
	for (bigtime_t end = system_time() + 5000000; system_time() < end; snooze(5000)) {
		std::vector<BWindow*> windows = WindowsTitled(title);
		if (windows.size() >= count) {
			BWindow* window = windows[count - 1];
			return TestInterface::WaitForUpdate(window) == B_OK ? window : NULL;
		}
	}
	return NULL;
}


// Waits until no window with that title is left.
inline bool
WaitForNoWindow(const std::string& title)
{
	for (bigtime_t end = system_time() + 5000000; system_time() < end; snooze(5000)) {
		if (WindowsTitled(title).empty())
			return true;
	}
	return false;
}


// The frame of a view, in its parent's coordinates.
inline BRect
FrameOf(BWindow* window, const char* name)
{
	BRect frame;
	if (!window->Lock())
		return frame;
	BView* view = window->FindView(name);
	EXPECT_NE(view, nullptr) << name;
	if (view != NULL)
		frame = view->Frame();
	window->Unlock();
	return frame;
}


// The centre of a view, in its window's coordinates.
inline BPoint
CentreOf(BWindow* window, const char* name)
{
	BPoint centre(-1, -1);
	if (!window->Lock())
		return centre;
	BView* view = window->FindView(name);
	if (view != NULL) {
		BRect frame = view->ConvertToScreen(view->Bounds());
		centre = window->ConvertFromScreen(BPoint((frame.left + frame.right) / 2,
			(frame.top + frame.bottom) / 2));
	}
	window->Unlock();
	return centre;
}


inline status_t
ClickView(BWindow* window, const char* name)
{
	BPoint centre = CentreOf(window, name);
	if (centre.x < 0)
		return B_NAME_NOT_FOUND;
	return TestInterface::Click(window, centre);
}


// Selects the entry of that name in a file panel's list and presses its
// default button.
inline status_t
ChooseInPanel(BWindow* panel, const std::string& name)
{
	if (!panel->Lock())
		return B_ERROR;
	BColumnListView* list = dynamic_cast<BColumnListView*>(panel->FindView("entriesCLV"));
	bool found = false;
	for (int32 index = 0; list != NULL && index < list->CountRows(); index++) {
		BRow* row = list->RowAt(index);
		if (static_cast<BStringField*>(row->GetField(0))->String() == name) {
			list->DeselectAll();
			list->AddToSelection(row);
			found = true;
		}
	}
	panel->Unlock();
	if (!found)
		return B_ENTRY_NOT_FOUND;
	return ClickView(panel, "defaultB");
}

}	// namespace dialog_driving

#endif
