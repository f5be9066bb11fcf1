#ifndef _PREFS_ZSTRINGVIEW_H
#define _PREFS_ZSTRINGVIEW_H

#include <interface/StringView.h>

// A string view drawn over its background that can be greyed out like
// the controls it labels.
class ZStringView : public BStringView {
public:
							ZStringView(BRect frame, const char* name, const char* text,
								uint32 resizingMode, uint32 flags);

			// Black text when on, grey when off.
			void			SetEnabled(bool on);
};

#endif
