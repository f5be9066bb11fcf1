#ifndef _PREFS_CONFIGWINDOW_H
#define _PREFS_CONFIGWINDOW_H

#include <interface/Window.h>
#include <support/List.h>
#include <support/String.h>

class BOutlineListView;
class BScrollView;
class ConfigHeadLine;

// Message codes of the preferences window.
enum {
	kMsgConfigSelection = 'LVsl'
};

// The preferences window: a list of topics on the left, each heading at
// level 0 with its pages at level 1 under it, and the page of the selected
// item on the right under a headline that repeats the item's text. Closing
// it only hides it; its pages' controls hold the preference values for the
// whole run, read by name under this window's lock.
//
// Item i of the full list and entry i of the page list belong together; a
// heading's page is an empty ConfigView.
class ConfigWindow : public BWindow {
public:
							ConfigWindow(const char* title);
	virtual					~ConfigWindow();

	// Escape closes the window, as its close box does.
	virtual	void			DispatchMessage(BMessage* message, BHandler* target);
	virtual	void			MessageReceived(BMessage* message);
	// Hides the window and tells the application; never quits.
	virtual	bool			QuitRequested();
	// Selects the first page when nothing is selected yet.
	virtual	void			Show();

			void			AddTopic(const char* name);
			// Takes over view.
			void			AddConfigView(const char* name, BView* view);
			void			SelectView(int32 index);
			// Shows the selected item's page and text.
			void			RefreshConfigView();
			// Puts item index's text in the headline, leaving the page as it is.
			void			ActivateView(int32 index);

			BRect			GetConfigViewFrame() const;
			// Index 0 is the page shown; every other index gives NULL.
			BView*			GetConfigView(int32 index) const;
			// The text of item index of the full list (empty when there is none).
			BString			GetConfigName(int32 index) const;
			// The first item with exactly this text, or -1.
			int32			GetConfigIndex(const char* name) const;

private:
			void			_AddItem(const char* name, uint32 level, BView* page);

			BOutlineListView* fTopicList;
			BView*			fMainView;
			BView*			fContainer;
			BList*			fPages;			// owned, with the pages
			BScrollView*	fScrollView;
			ConfigHeadLine*	fHeadLine;
};

#endif
