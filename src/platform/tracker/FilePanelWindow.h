#ifndef _TRACKER_FILE_PANEL_WINDOW_H
#define _TRACKER_FILE_PANEL_WINDOW_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <app/Messenger.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <tracker/FilePanel.h>

class BButton;
class BColumn;
class BColumnListView;
class BRow;
class BStringView;
class BTextControl;

namespace BPrivate {

// The window of a BFilePanel. Everything it knows is guarded by the
// window's lock; BFilePanel locks it for each call.
class FilePanelWindow : public BWindow {
public:
	struct Entry {
		std::string		name;
		entry_ref		ref;
		bool			folder;
		off_t			size;
		time_t			modified;
	};

							FilePanelWindow(BFilePanel* panel, file_panel_mode mode,
								const BMessenger& target, uint32 nodeFlavors,
								bool allowMultipleSelection, bool modal, bool hideWhenDone);
	virtual					~FilePanelWindow();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			DispatchMessage(BMessage* message, BHandler* handler);
	// The close box cancels; a hidden panel lets the application's quit
	// take its window.
	virtual	bool			QuitRequested();

	// Shows the panel; hiding it tells the target with B_CANCEL.
			void			ShowPanel();
			void			HidePanel();

			void			SetTarget(const BMessenger& target);
			void			SetMessage(const BMessage* message);
			void			SetRefFilter(BRefFilter* filter);
			void			SetButtonLabel(file_panel_button button, const char* label);
			void			SetSaveText(const char* text);
			void			SetHideWhenDone(bool hideWhenDone);
			bool			HidesWhenDone() const;

			void			SetDirectory(const entry_ref* ref);
			void			GetDirectory(entry_ref* ref) const;
			void			Refresh();
	// The chosen entries, in list order.
			std::vector<entry_ref> SelectedRefs() const;

private:
			void			_Build();
			void			_Fill();
			void			_Choose();
			void			_Open();
			void			_Save();
			void			_GoUp();
			void			_Enter(const entry_ref& folder);
			void			_SelectionChanged();
			void			_SendCancel();
			bool			_Accepts(const Entry& entry) const;
			const Entry*	_EntryOf(const BRow* row) const;
			std::vector<const Entry*> _SelectedEntries() const;
			uint32			_ReplyWhat() const;

			BFilePanel*		fPanel;			// the owner, for "source"
			file_panel_mode	fMode;
			BMessenger		fTarget;
			std::unique_ptr<BMessage> fMessage;
			BRefFilter*		fFilter;		// not owned
			uint32			fNodeFlavors;
			bool			fHideWhenDone;
			entry_ref		fDirectory;
			std::vector<Entry> fEntries;
			std::map<const BRow*, size_t> fRowEntries;

			BStringView*	fPathView;
			BButton*		fUpButton;
			BColumnListView* fList;
			BColumn*		fNameColumn;
			BTextControl*	fNameControl;	// save panels only
			BButton*		fCancelButton;
			BButton*		fDefaultButton;
};

}	// namespace BPrivate

#endif
