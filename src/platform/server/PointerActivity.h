#ifndef _SERVER_POINTER_ACTIVITY_H
#define _SERVER_POINTER_ACTIVITY_H

#include <support/SupportDefs.h>

#include <functional>

namespace BPrivate {

// Counts the changes the server saw of the pointer over the program's
// windows (moves, buttons, leaving), so that a thread watching the pointer
// can sleep while it does nothing there instead of looking at it on a timer.
class PointerActivity {
public:
	static	uint64			Count();
	static	void			Note();
	// Returns once the count has passed seen (at once when it has already),
	// or awake() answers true; whoever makes it true calls Wake() after.
	static	void			WaitForChange(uint64 seen, const std::function<bool()>& awake);
	static	void			Wake();
};

}	// namespace BPrivate

#endif
