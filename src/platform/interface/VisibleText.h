#ifndef _INTERFACE_VISIBLE_TEXT_H
#define _INTERFACE_VISIBLE_TEXT_H

#include <string>

namespace BPrivate {

// Text from outside (a received message, a file) as it may be drawn, so
// that nothing in it is acted on and nothing of it goes unseen: each C0
// control and DEL becomes its picture from the Control Pictures block
// (U+2400 to U+241F, U+2421; ESC is U+241B), each C1 control and every
// byte that is not part of valid UTF-8 becomes U+FFFD, one for each
// maximal invalid part. Answers false, leaving visible as it was, when
// text needs no change, which is the common case and costs one scan.
// With keepLayout, line feeds and tabs stay as they are, for views that
// show several lines.
bool MakeVisibleText(const char* text, std::string* visible, bool keepLayout = false);

}	// namespace BPrivate

#endif
