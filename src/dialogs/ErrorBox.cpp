#include "ErrorBox.h"

#include <app/Message.h>
#include <app/Messenger.h>
#include <dialogs/QuitWaiting.h>
#include <interface/Button.h>
#include <interface/Font.h>
#include <interface/Screen.h>
#include <interface/StringView.h>
#include <interface/TextView.h>


namespace {

const uint32 kButtonMessages[3] = { 'EB00', 'EB01', 'EB02' };
// How often a Go() on the application's thread looks for a quit request.
const bigtime_t kQuitCheckInterval = 50000;


bool
IsEmpty(const char* label)
{
	return label == NULL || label[0] == '\0';
}

}	// namespace


ErrorBox::ErrorBox(signal_color color, const char* title, const char* text,
	const char* rightLabel, const char* middleLabel, const char* leftLabel)
	:
	BWindow(BRect(0, 0, 310, 170), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	fSemaphore(create_sem(0, "ErrorBox")),
	fResult(0),
	fResultSlot(&fResult),
	fAnswered(false),
	fShortcuts{ -1, -1, -1 },
	fSignalView(NULL),
	fHeadline(NULL),
	fTextView(NULL),
	fButtons{ NULL, NULL, NULL }
{
	fSignalView = new ErrorView(Bounds(), "ErrorView", color);
	AddChild(fSignalView);

	fHeadline = new BStringView(BRect(45, 1, 310, 28), "errorSV", title,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fHeadline->SetFont(be_bold_font, B_FONT_ALL);
	fSignalView->AddChild(fHeadline);

	fTextView = new BTextView(BRect(45, 38, 308, 120), "textTV", BRect(1, 1, 263, 82),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fTextView->SetViewColor(216, 216, 216);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetWordWrap(true);
	BFont font(be_plain_font);
	font.SetSize(10);
	fTextView->SetFontAndColor(&font, B_FONT_ALL);
	fTextView->SetText(text);
	fSignalView->AddChild(fTextView);

	float edge = Bounds().Width();
	BButton* button = _AddButton(0, "rightB", rightLabel, edge);
	if (!IsEmpty(middleLabel)) {
		button = _AddButton(1, "middleB", middleLabel, button->Frame().left);
		if (!IsEmpty(leftLabel))
			_AddButton(2, "leftB", leftLabel, button->Frame().left);
	}

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	MoveTo(static_cast<int32>((screen.Width() - Frame().Width()) * 0.5),
		static_cast<int32>((screen.Height() - Frame().Height()) * 0.5));
}


ErrorBox::~ErrorBox()
{
	// Wakes a Go() that still waits, e.g. when the application closes the box.
	delete_sem(fSemaphore);
}


void
ErrorBox::DispatchMessage(BMessage* message, BHandler* target)
{
	// A shortcut works wherever the focus is, also on another button.
	if (message->what == B_KEY_DOWN && _ShortcutButton(message) >= 0) {
		MessageReceived(message);
		return;
	}
	BWindow::DispatchMessage(message, target);
}


void
ErrorBox::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case 'EB00':
		case 'EB01':
		case 'EB02':
			_Answer(message->what - 'EB00');
			Quit();
			break;

		case B_KEY_DOWN: {
			int32 button = _ShortcutButton(message);
			if (button >= 0)
				PostMessage(kButtonMessages[button]);
			BWindow::MessageReceived(message);
			break;
		}

		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
ErrorBox::QuitRequested()
{
	_Answer(_CancelButton());
	Quit();
	return false;
}


void
ErrorBox::SetShortcut(int32 button, uint32 key)
{
	if (button < 0 || button > 2)
		return;
	fShortcuts[button] = static_cast<int16>(key & 0xff);
}


void
ErrorBox::SetText(const char* text)
{
	fTextView->SetText(text);
}


int32
ErrorBox::Go()
{
	// Go()'s own copies: the box may be gone before the wait begins.
	sem_id semaphore = fSemaphore;
	BMessenger box(this);
	int32 result = _CancelButton();
	fResultSlot = &result;

	SetWorkspaces(B_CURRENT_WORKSPACE);
	Show();

	// Released after the answer is written, or deleted with the box. A
	// quit of the application closes the box as its close box would.
	bool closing = false;
	while (acquire_sem_etc(semaphore, 1, B_RELATIVE_TIMEOUT, kQuitCheckInterval)
			== B_TIMED_OUT) {
		if (!closing && ApplicationQuitWaiting()) {
			closing = true;
			box.SendMessage(B_QUIT_REQUESTED);
		}
	}
	return result;
}


BButton*
ErrorBox::_AddButton(int32 number, const char* name, const char* label, float edge)
{
	BButton* button = new BButton(BRect(0, 0, 1, 1), name, label,
		new BMessage(kButtonMessages[number]), B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
	if (number == 0)
		button->MakeDefault(true);
	fSignalView->AddChild(button);

	float width;
	float height;
	button->GetPreferredSize(&width, &height);
	button->ResizeTo(width, height);
	button->MoveTo(edge - width - 5, (60 - height - 2) * 0.5 + 120);
	fButtons[number] = button;
	return button;
}


// The button the key of a B_KEY_DOWN presses, or -1; button 2 is asked
// first.
int32
ErrorBox::_ShortcutButton(BMessage* keyDown) const
{
	int8 byte;
	if (keyDown->FindInt8("byte", &byte) != B_OK)
		return -1;
	for (int32 button = 2; button >= 0; button--) {
		if (fButtons[button] != NULL && fShortcuts[button] == static_cast<uint8>(byte))
			return button;
	}
	return -1;
}


int32
ErrorBox::_CancelButton() const
{
	for (int32 button = 0; button < 3; button++) {
		if (fButtons[button] != NULL && fShortcuts[button] == B_ESCAPE)
			return button;
	}
	return 0;
}


// Only the first answer counts; a key and a click can both be queued.
void
ErrorBox::_Answer(int32 button)
{
	if (fAnswered)
		return;
	fAnswered = true;
	*fResultSlot = button;
	fResultSlot = &fResult;
	release_sem(fSemaphore);
}
