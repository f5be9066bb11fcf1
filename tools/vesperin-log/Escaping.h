#ifndef _VESPERIN_LOG_ESCAPING_H
#define _VESPERIN_LOG_ESCAPING_H

#include <string>

// Stored texts come from the network: nothing of them reaches a terminal
// or a file as a control character, an escape sequence or a byte that is
// not UTF-8.

// For a terminal: control characters as \t \n \r or \xNN, a backslash as
// \\, C1 controls and the bidirectional overrides as \uNNNN, bytes that are
// not UTF-8 as \xNN; everything else as it is.
std::string TerminalText(const std::string& text);

// A JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);

// A CSV field, always quoted, with the terminal escapes inside.
std::string CsvField(const std::string& text);

#endif
