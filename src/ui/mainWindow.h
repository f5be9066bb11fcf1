#ifndef _UI_MAIN_WINDOW_H
#define _UI_MAIN_WINDOW_H

#include <interface/Window.h>
#include <support/String.h>

class BColumnListView;
class BMenu;
class BMenuBar;
class BTextControl;
class BView;
class IconBar;
class StringsFile;

// The program's document window: the "File" menu, the icon bar with the
// log commands, the current-file field and the reception switches, and
// the entry list with one row per message. Every command of its menu and
// its buttons goes to the application object; the window handles none.
//
// Views, by name: "mainWindow::mainV" (the background, the only direct
// child), "mainWindow::mainMB", "mainBAR" with "mainBAR:102" to
// "mainBAR:105" and "currentFile", and "loglistCLV". Others change them
// only with the window locked.
class mainWindow : public BWindow {
public:
							// Built hidden, with its labels in the application's current
							// language.
							mainWindow();
	virtual					~mainWindow();

	virtual	void			MessageReceived(BMessage* message);
	// Closing the window asks the application to quit; the application
	// closes it when it has saved its state.
	virtual	bool			QuitRequested();
	virtual	void			MenusBeginning();

			IconBar*		Bar() const { return fIconBar; }
			BColumnListView* EntryList() const { return fEntryList; }

private:
			BString			_Text(const char* key) const;
			void			_BuildFileMenu();
			void			_BuildEntryList(float menuHeight);
			void			_BuildIconBar(float menuHeight);
			void			_AddButton(int32 resourceId, const char* viewName, uint32 command,
								uint32 resizingMode);

			IconBar*		fIconBar;
			BView*			fBackground;
			BMenuBar*		fMenuBar;
			BMenu*			fFileMenu;
			BColumnListView* fEntryList;
			BTextControl*	fCurrentFile;
			StringsFile*	fStrings;		// the application's, not owned
			BString			fLanguage;		// the section the labels were read in
};

#endif
