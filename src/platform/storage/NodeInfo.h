#ifndef _NODE_INFO_H
#define _NODE_INFO_H

#include <support/SupportDefs.h>

class BBitmap;
class BNode;
struct entry_ref;

// The sizes of a file's icons, in pixels a side.
enum icon_size {
	B_LARGE_ICON = 32,
	B_MINI_ICON = 16
};

// What the desktop knows of a node beyond its data: here, its icons. A
// program's icons are its resources named "BEOS:L:STD_ICON" (32 x 32) and
// "BEOS:M:STD_ICON" (16 x 16), of type 'ICON' and 'MICN', B_CMAP8 bytes;
// a resource file (storage/Resources.h) carries them the same way.
class BNodeInfo {
public:
								BNodeInfo();
								BNodeInfo(BNode* node);
	virtual						~BNodeInfo();

	// The node is not owned; it must outlive this object.
			status_t			SetTo(BNode* node);
			status_t			InitCheck() const;

	// Copies the node's own icon into icon, whose bounds must be size x size;
	// a bitmap of another colour space gets the pixels converted.
	// B_NAME_NOT_FOUND when the node has no icon of that size.
			status_t			GetIcon(BBitmap* icon, icon_size size = B_LARGE_ICON) const;
	// The icon the desktop shows for the node: its own icon.
			status_t			GetTrackerIcon(BBitmap* icon,
									icon_size size = B_LARGE_ICON) const;
	static	status_t			GetTrackerIcon(const entry_ref* ref, BBitmap* icon,
									icon_size size = B_LARGE_ICON);

private:
			BNode*				fNode;		// not owned
			status_t			fInitStatus;
};

#endif
