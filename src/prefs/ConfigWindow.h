#ifndef _PREFS_CONFIGWINDOW_H
#define _PREFS_CONFIGWINDOW_H

#include <interface/Window.h>
#include <support/List.h>

// Message codes of the preferences window.
enum {
	kMsgConfigSelection = 'LVsl'
};

// The preferences window: a topic per heading and a page per topic entry,
// the page of the selected entry shown in the page area. Closing it only
// hides it; its pages' controls hold the preference values for the whole
// run, read by name under this window's lock.
//
// The list of topics is kept as the entries' names; the entry list view
// beside the page area comes with the full window.
class ConfigWindow : public BWindow {
public:
							ConfigWindow(const char* title);
	virtual					~ConfigWindow();

	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();
	virtual	void			Show();

			void			AddTopic(const char* name);
			// Takes over view.
			void			AddConfigView(const char* name, BView* view);
			void			SelectView(int32 index);
			void			RefreshConfigView();

			BRect			GetConfigViewFrame() const;
			BView*			GetConfigView(int32 index) const;
			const char*		GetConfigName(int32 index) const;
			int32			GetConfigIndex(const char* name) const;
			int32			CurrentSelection() const { return fSelection; }

private:
			void			_AddEntry(const char* name, BView* page);

			BView*			fMainView;
			BView*			fContainer;
			BList*			fPages;			// owned, with the pages
			BList			fNames;			// owned BStrings, one a page
			int32			fSelection;		// -1: none
};

#endif
