#ifndef _DIALOGS_ERROR_BOX_H
#define _DIALOGS_ERROR_BOX_H

#include <dialogs/ErrorView.h>
#include <interface/Window.h>
#include <kernel/OS.h>

class BButton;
class BStringView;
class BTextView;

// A modal alert: a signal strip, a bold headline, a wrapped text and up to
// three buttons, numbered from the right: 0 "rightB" (the default button),
// 1 "middleB", 2 "leftB". Go() shows it and blocks the calling thread until
// a button (or its shortcut key) is pressed, and answers that button's
// number; the window has closed itself by then.
//
// A quit request (the close box, Command+W) closes the box as its cancel
// button would: Go() answers the number of the button whose shortcut is
// Escape, or 0 when none has it. So does a box that is closed from outside
// (the application quitting) while Go() waits, and one whose Go() blocks
// the application's thread when a quit request comes for the application.
class ErrorBox : public BWindow {
public:
							// Empty or NULL labels make no button; button 2 needs button 1.
							ErrorBox(signal_color color, const char* title, const char* text,
								const char* rightLabel, const char* middleLabel = NULL,
								const char* leftLabel = NULL);
	virtual					~ErrorBox();

	virtual	void			DispatchMessage(BMessage* message, BHandler* target);
	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();

			// The key's low byte presses the button; other numbers are ignored.
			void			SetShortcut(int32 button, uint32 key);
			void			SetText(const char* text);

			// Shows the box and waits for the answer. The box deletes itself;
			// do not touch it after this returns.
			int32			Go();

private:
			BButton*		_AddButton(int32 number, const char* name, const char* label,
								float edge);
			int32			_ShortcutButton(BMessage* keyDown) const;
			int32			_CancelButton() const;
			void			_Answer(int32 button);

			sem_id			fSemaphore;
			// Where the answer goes: Go()'s own variable while it waits, so
			// that it never reads the box after it has closed.
			int32			fResult;
			int32*			fResultSlot;
			bool			fAnswered;
			int16			fShortcuts[3];		// -1: none
			ErrorView*		fSignalView;
			BStringView*	fHeadline;
			BTextView*		fTextView;
			BButton*		fButtons[3];		// NULL where there is none
};

#endif
