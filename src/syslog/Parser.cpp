#include "Parser.h"

#include <core/app.h>
#include <syslog/DatagramFields.h>


BPrivate::SharedBytes
AddDatagram(char* text)
{
	// On the stack: nothing is allocated per datagram but the row and its text.
	DatagramFields fields;
	CutDatagram(text, &fields);
	return static_cast<app*>(be_app)->AddLine(text, fields);
}
