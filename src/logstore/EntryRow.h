#ifndef _LOGSTORE_ENTRY_ROW_H
#define _LOGSTORE_ENTRY_ROW_H

#include <columnlistview/Row.h>

#include <string>

// A row of the entry list: the six texts of a message (0 Timestamp,
// 1 Facility, 2 Severity, 3 Origin, 4 Process, 5 Message) and the
// message's severity number, which the severity column's colour and
// the find window read. The number fits the base's tail, so the row is no
// larger than a plain one.
class EntryRow : public BRow {
public:
	static	const int32		kFieldCount = 6;

							// Copies the texts; NULL counts as "". head is
							// what the stored text holds before its message,
							// or NULL for a row without a stored text.
							EntryRow(int32 severity, const char* const texts[kFieldCount],
								const char* head = NULL);

			int32			Severity() const { return fSeverity; }
			// "" for a field the row does not have.
			const char*		Text(int32 field) const;
			// The text as stored: the head and the message. A row without a
			// head joins its timestamp, origin and process to the message the
			// way a datagram's header would.
			std::string		StoredText() const;

private:
			int8			fSeverity;
};

#endif
