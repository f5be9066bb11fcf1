#ifndef _INTERFACE_LIST_ITEM_H
#define _INTERFACE_LIST_ITEM_H

#include <interface/Rect.h>
#include <support/SupportDefs.h>

#include <string>

class BFont;
class BView;

// One row of a list view. Its height and width are set by Update() when
// the item is added to a list; its outline level and expanded state matter
// in an outline list view.
class BListItem {
public:
							BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual					~BListItem();

			float			Height() const;
			float			Width() const;
			void			SetHeight(float height);
			void			SetWidth(float width);

			bool			IsSelected() const;
			void			Select();
			void			Deselect();
	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

			bool			IsExpanded() const;
			void			SetExpanded(bool expanded);
			uint32			OutlineLevel() const;

	// Draws the item into owner at frame; complete asks for the background
	// too even when the item is not selected.
	virtual	void			DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Takes the size the item needs in owner's font.
	virtual	void			Update(BView* owner, const BFont* font);

private:
	friend class BOutlineListView;

			bool			_HasSubitems() const { return fHasSubitems; }
			void			_SetHasSubitems(bool has) { fHasSubitems = has; }

			float			fWidth;
			float			fHeight;
			uint32			fLevel;
			bool			fSelected;
			bool			fEnabled;
			bool			fExpanded;
			bool			fHasSubitems;
};

// An item that shows one line of text.
class BStringItem : public BListItem {
public:
							BStringItem(const char* text, uint32 outlineLevel = 0,
								bool expanded = true);
	virtual					~BStringItem();

	virtual	void			DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual	void			SetText(const char* text);
			const char*		Text() const;
	virtual	void			Update(BView* owner, const BFont* font);

private:
			std::string		fText;
			bool			fHasText;
			float			fBaselineOffset;
};

#endif
