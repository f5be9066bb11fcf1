#include "Parser.h"

#include <core/app.h>
#include <syslog/DatagramFields.h>


void
AddDatagram(char* text)
{
	// On the stack: nothing is allocated per datagram.
	DatagramFields fields;
	CutDatagram(text, &fields);
	static_cast<app*>(be_app)->AddLine(fields.timestamp, fields.facility, fields.severity,
		fields.origin, fields.process, fields.message, fields.head);
}
