#ifndef _INTERFACE_MENU_FIELD_H
#define _INTERFACE_MENU_FIELD_H

#include <interface/View.h>

#include <string>

class BMenu;
class BMenuBar;

// A label and, right of the divider, a field that shows the label of its
// menu's superitem (the marked item's label when the menu renames from its
// marked item) and opens the menu over itself when clicked, or on Space,
// Enter or Down while it has the focus. A disabled field is washed out and
// takes no input.
class BMenuField : public BView {
public:
							// Takes over menu. The divider starts at half the width.
							BMenuField(BRect frame, const char* name, const char* label,
								BMenu* menu, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BMenuField();

	// Takes the parent's view colour as view and low colour.
	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focus = true);
	virtual	void			FrameResized(float width, float height);
	virtual	void			GetPreferredSize(float* width, float* height);

			BMenu*			Menu() const;
			BMenuBar*		MenuBar() const;

	virtual	void			SetLabel(const char* label);
			const char*		Label() const;
	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;
	virtual	void			SetAlignment(alignment label);
			alignment		Alignment() const;
	// The field starts at divider, in the view's coordinates.
	virtual	void			SetDivider(float divider);
			float			Divider() const;

private:
			void			_PlaceBar();

			std::string		fLabel;
			bool			fHasLabel;
			BMenu*			fMenu;			// owned by the bar
			BMenuBar*		fMenuBar;		// a child view
			alignment		fAlign;
			float			fDivider;
			bool			fEnabled;
			bool			fWantsNavigation;	// B_NAVIGABLE to give back on enabling
};

#endif
