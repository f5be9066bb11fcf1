#ifndef _LOGSTORE_ENTRY_ROW_H
#define _LOGSTORE_ENTRY_ROW_H

#include <app/MessageBlocks.h>
#include <columnlistview/Row.h>

#include <string>

struct DatagramFields;
class NameTable;

// A row of the entry list: the six texts of a message (0 Timestamp,
// 1 Facility, 2 Severity, 3 Origin, 4 Process, 5 Message) and the
// message's severity number, which the severity column's colour and
// the find window read. The number fits the base's tail.
//
// A row of a stored text shares that text's bytes with the log document
// and keeps only where its fields lie in it, and the facility and severity
// as numbers of a shared name table: a long list holds millions. The bytes
// stay as they are while the row lives, whatever happens to the document's
// item.
class EntryRow : public BRow {
public:
	static constexpr int32	kFieldCount = 6;

							// Copies the texts; NULL counts as "". head is
							// what the stored text holds before its message,
							// or NULL for a row without a stored text.
							EntryRow(int32 severity, const char* const texts[kFieldCount],
								const char* head = NULL);
							// The row of text, cut into fields; the names
							// come from names.
							EntryRow(const BPrivate::SharedBytes& text,
								const DatagramFields& fields, const NameTable* names);
	virtual					~EntryRow();

			int32			Severity() const { return fSeverity; }
			// "" for a field the row does not have. The first lasts as long
			// as scratch does.
			const char*		Text(int32 field, TextScratch* scratch) const;
			std::string		Text(int32 field) const;
			// The text as stored: the head and the message. A row without a
			// head joins its timestamp, origin and process to the message the
			// way a datagram's header would.
			std::string		StoredText() const;

protected:
	virtual	const char*		OwnText(int32 index, TextScratch* scratch) const;

private:
			void			_KeepTexts(const char* const texts[kFieldCount],
								const char* head);
			// Whether text's fields are pieces of it (the timestamp
			// perhaps without its day's filler blank); notes where.
			bool			_TakePieces(const BPrivate::SharedBytes& text,
								const DatagramFields& fields);
			const char*		_Piece(size_t at, size_t length, TextScratch* scratch) const;

			int8			fSeverity;
			// The stored text's bytes, or NULL for a row that keeps copies.
			BPrivate::SharedBlock* fBlock;
			const NameTable* fNames;
			uint32			fTextOffset;
			uint16			fTextLength;
			uint16			fTimestampAt;
			uint16			fOriginAt;
			uint16			fOriginLength;
			uint16			fProcessAt;
			uint16			fMessageAt;
			int16			fFacility;
			uint8			fTimestampLength;
			uint8			fProcessLength;
			bool			fTimestampGap;	// the filler blank is left out
};

#endif
