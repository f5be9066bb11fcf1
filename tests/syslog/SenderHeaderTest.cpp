// Headers as real senders write them: the host a relay names for the
// sender, RFC 5424 and ISO 8601 timestamps rewritten into the stored form,
// and cuts that never split a UTF-8 character.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <syslog/DatagramFields.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>

#include "CutCase.h"
#include "FixedHeaderSource.h"
#include "ReceiveBuffer.h"


namespace {

// An address as recvfrom gives it, from its text; NULL text: none.
class SenderAddress {
public:
	explicit SenderAddress(const char* text)
	{
		memset(&fStorage, 0, sizeof(fStorage));
		if (text == NULL)
			return;
		fKnown = true;
		sockaddr_in* ip4 = reinterpret_cast<sockaddr_in*>(&fStorage);
		sockaddr_in6* ip6 = reinterpret_cast<sockaddr_in6*>(&fStorage);
		if (inet_pton(AF_INET, text, &ip4->sin_addr) == 1) {
			ip4->sin_family = AF_INET;
			ip4->sin_port = htons(40000);
		} else {
			EXPECT_EQ(inet_pton(AF_INET6, text, &ip6->sin6_addr), 1) << text;
			ip6->sin6_family = AF_INET6;
			ip6->sin6_port = htons(40000);
		}
	}

	const struct sockaddr* Address() const
	{
		return fKnown ? reinterpret_cast<const struct sockaddr*>(&fStorage) : NULL;
	}

private:
	struct sockaddr_storage fStorage;
	bool fKnown = false;
};


std::string
Normalize(const std::string& received, const char* sender = NULL)
{
	SenderAddress address(sender);
	ReceiveBuffer buffer(received);
	return buffer.Normalized(FixedHeaderSource(address.Address()));
}


// Whether every multi-byte character of the text is whole.
bool
IsWholeUtf8(const std::string& text)
{
	for (size_t i = 0; i < text.size();) {
		unsigned char lead = text[i];
		size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
		if (length == 0 || i + length > text.size())
			return false;
		for (size_t k = 1; k < length; k++) {
			if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
				return false;
		}
		i += length;
	}
	return true;
}


std::string
Repeat(const std::string& piece, size_t count)
{
	std::string text;
	for (size_t i = 0; i < count; i++)
		text += piece;
	return text;
}


struct SenderCase {
	const char* sender;
	const char* received;
	const char* expected;
};


const SenderCase kSenderCases[] = {
	{ "192.0.2.7", "disk full", "<13>Jan  5 09:03:07 192.0.2.7 0:disk full" },
	{ "192.0.2.7", "<34>disk full", "<34>Jan  5 09:03:07 192.0.2.7 0:<34>disk full" },
	{ "2001:db8::5", "disk full", "<13>Jan  5 09:03:07 2001:db8::5 0:disk full" },
	// A dual-stack socket gives IPv4 senders as mapped addresses.
	{ "::ffff:192.0.2.7", "disk full", "<13>Jan  5 09:03:07 192.0.2.7 0:disk full" },
	// This machine goes by its name.
	{ "127.0.0.1", "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	{ "127.1.2.3", "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	{ "::1", "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	{ "::ffff:127.0.0.1", "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	{ NULL, "disk full", "<13>Jan  5 09:03:07 alpha 0:disk full" },
	// A header of its own names its host already.
	{ "192.0.2.7", "<34>Oct 11 22:14:15 gateway login: failed", "<34>Oct 11 22:14:15 gateway login: failed" },
};


// The received text, then the normalized one with its six fields.
struct RewriteCase {
	const char* received;
	CutCase normalized;
};


// Local time is one hour east of UTC; "now" is 5 January 09:03:07 on alpha.
const RewriteCase kRFC5424Cases[] = {
	// util-linux logger in its default form.
	{ "<13>1 2026-12-24T21:55:43.323275+00:00 senderhost myapp 4242 - [timeQuality tzKnown=\"1\" "
			"isSynced=\"1\" syncAccuracy=\"123\"] Grüße aus Köln – ошибка диска 💾",
		{ "<13>Dec 24 22:55:43 senderhost myapp[4242]: [timeQuality tzKnown=\"1\" isSynced=\"1\" "
			"syncAccuracy=\"123\"] Grüße aus Köln – ошибка диска 💾",
		"Dec 24 22:55:43", 1, 5, "senderhost", "myapp",
		"4242]: [timeQuality tzKnown=\"1\" isSynced=\"1\" syncAccuracy=\"123\"] Grüße aus Köln – "
			"ошибка диска 💾" } },
	// The examples of RFC 5424: a BOM, a message id, structured data.
	{ "<34>1 2003-10-11T22:14:15.003Z mymachine.example.com su - ID47 - "
			"\xef\xbb\xbf'su root' failed for lonvick on /dev/pts/8",
		{ "<34>Oct 11 23:14:15 mymachine.example.com su: 'su root' failed for lonvick on /dev/pts/8",
		"Oct 11 23:14:15", 4, 2, "mymachine.example.com", "su",
		" 'su root' failed for lonvick on /dev/pts/8" } },
	{ "<165>1 2003-08-24T05:14:15.000003-07:00 192.0.2.1 myproc 8710 - - %% It's time to make the do-nuts.",
		{ "<165>Aug 24 13:14:15 192.0.2.1 myproc[8710]: %% It's time to make the do-nuts.",
		"Aug 24 13:14:15", 20, 5, "192.0.2.1", "myproc", "8710]: %% It's time to make the do-nuts." } },
	{ "<165>1 2003-10-11T22:14:15.003Z mymachine.example.com evntslog - ID47 [exampleSDID@32473 "
			"iut=\"3\" eventSource=\"Application\" eventID=\"1011\"] \xef\xbb\xbf" "An application event",
		{ "<165>Oct 11 23:14:15 mymachine.example.com evntslog: [exampleSDID@32473 iut=\"3\" "
			"eventSource=\"Application\" eventID=\"1011\"] An application event",
		"Oct 11 23:14:15", 20, 5, "mymachine.example.com", "evntslog",
		" [exampleSDID@32473 iut=\"3\" eventSource=\"Application\" eventID=\"1011\"] An application event" } },
	{ "<165>1 2003-10-11T22:14:15.003Z mymachine.example.com evntslog - ID47 [exampleSDID@32473 "
			"iut=\"3\"][examplePriority@32473 class=\"high\"]",
		{ "<165>Oct 11 23:14:15 mymachine.example.com evntslog: [exampleSDID@32473 iut=\"3\"]"
			"[examplePriority@32473 class=\"high\"]",
		"Oct 11 23:14:15", 20, 5, "mymachine.example.com", "evntslog",
		" [exampleSDID@32473 iut=\"3\"][examplePriority@32473 class=\"high\"]" } },
	// Offsets, a lower-case "t" and "z", a day and a year crossed.
	{ "<14>1 2024-01-01T00:30:00+05:30 h app 1 - - x",
		{ "<14>Dec 31 20:00:00 h app[1]: x",
		"Dec 31 20:00:00", 1, 6, "h", "app", "1]: x" } },
	{ "<14>1 2024-07-04t12:00:00z h app - - - x",
		{ "<14>Jul  4 13:00:00 h app: x",
		"Jul 4 13:00:00", 1, 6, "h", "app", " x" } },
	// A leap second counts as the second before it.
	{ "<14>1 2016-12-31T23:59:60Z h app - - - x",
		{ "<14>Jan  1 00:59:59 h app: x",
		"Jan 1 00:59:59", 1, 6, "h", "app", " x" } },
	// Nil values: no time is now, no host is the sender, no application
	// leaves the tag out, no process id leaves the brackets out.
	{ "<14>1 - h app 1 - - x",
		{ "<14>Jan  5 09:03:07 h app[1]: x",
		"Jan 5 09:03:07", 1, 6, "h", "app", "1]: x" } },
	{ "<14>1 2024-07-04T12:00:00Z - app 1 - - x",
		{ "<14>Jul  4 13:00:00 alpha app[1]: x",
		"Jul 4 13:00:00", 1, 6, "alpha", "app", "1]: x" } },
	{ "<14>1 2024-07-04T12:00:00Z h - 77 - - x",
		{ "<14>Jul  4 13:00:00 h [77]: x",
		"Jul 4 13:00:00", 1, 6, "h", "", "77]: x" } },
	{ "<14>1 - h - - - - x",
		{ "<14>Jan  5 09:03:07 h : x", "Jan 5 09:03:07", 1, 6, "h", "", " x" } },
	{ "<14>1 - - - - - -",
		{ "<14>Jan  5 09:03:07 alpha :", "Jan 5 09:03:07", 1, 6, "alpha", "", "" } },
	{ "<14>1 - h app 1 - - ",
		{ "<14>Jan  5 09:03:07 h app[1]:", "Jan 5 09:03:07", 1, 6, "h", "app", "1]:" } },
	// rsyslog's RSYSLOG_SyslogProtocol23Format ends the line.
	{ "<14>1 2024-07-04T12:00:00.123456+02:00 senderhost myapp 4242 - - text\r\n",
		{ "<14>Jul  4 11:00:00 senderhost myapp[4242]: text",
		"Jul 4 11:00:00", 1, 6, "senderhost", "myapp", "4242]: text" } },
	// Brackets and quotes inside quoted values do not end the element.
	{ "<14>1 - h app - - [x@1 a=\"b\\]c\" d=\"e\\\"f\"][y@2] m",
		{ "<14>Jan  5 09:03:07 h app: [x@1 a=\"b\\]c\" d=\"e\\\"f\"][y@2] m",
		"Jan 5 09:03:07", 1, 6, "h", "app", " [x@1 a=\"b\\]c\" d=\"e\\\"f\"][y@2] m" } },
};


// Texts that only look like RFC 5424 are normalized as any other.
const SenderCase kLookAlikes[] = {
	{ NULL, "<13>1 x", "<13>Jan  5 09:03:07 alpha 0:<13>1 x" },
	{ "192.0.2.7", "<13>1 x", "<13>Jan  5 09:03:07 192.0.2.7 0:<13>1 x" },
	{ NULL, "<13>2 - h a - - - m", "<13>Jan  5 09:03:07 alpha 0:<13>2 - h a - - - m" },
	{ NULL, "<13>1 2024-13-01T00:00:00Z h a - - - m",
		"<13>Jan  5 09:03:07 alpha 0:<13>1 2024-13-01T00:00:00Z h a - - - m" },
	{ NULL, "<13>1 2024-07-04T12:00:00 h a - - - m",
		"<13>Jan  5 09:03:07 alpha 0:<13>1 2024-07-04T12:00:00 h a - - - m" },
	{ NULL, "<13>1 2024-07-04T12:00:00. h a - - - m",
		"<13>Jan  5 09:03:07 alpha 0:<13>1 2024-07-04T12:00:00. h a - - - m" },
	{ NULL, "<13>1 2024-07-04T12:00:00+5:30 h a - - - m",
		"<13>Jan  5 09:03:07 alpha 0:<13>1 2024-07-04T12:00:00+5:30 h a - - - m" },
	{ NULL, "<13>1 2024-07-04T12:00:00Z h a - - x m",
		"<13>Jan  5 09:03:07 alpha 0:<13>1 2024-07-04T12:00:00Z h a - - x m" },
	{ NULL, "<13>1 2024-07-04T12:00:00Z h a", "<13>Jan  5 09:03:07 alpha 0:<13>1 2024-07-04T12:00:00Z h a" },
	{ NULL, "<13>1 -  h a - - - m", "<13>Jan  5 09:03:07 alpha 0:<13>1 -  h a - - - m" },
	{ NULL, "<13>1 - h a - - -m", "<13>Jan  5 09:03:07 alpha 0:<13>1 - h a - - -m" },
	{ NULL, "<ab>1 - h a - - - m", "<ab>Jan  5 09:03:07 alpha 0:<ab>1 - h a - - - m" },
	{ NULL, "<>1 - h a - - - m", "<13>Jan  5 09:03:07 alpha 0:<>1 - h a - - - m" },
};


const RewriteCase kISOTimestampCases[] = {
	// rsyslog's RSYSLOG_ForwardFormat.
	{ "<13>2026-12-24T21:55:43.323275+00:00 senderhost myapp[4242]: Grüße aus Köln",
		{ "<13>Dec 24 22:55:43 senderhost myapp[4242]: Grüße aus Köln",
		"Dec 24 22:55:43", 1, 5, "senderhost", "myapp", "4242]: Grüße aus Köln" } },
	{ "<30>2024-07-04T12:00:00-04:00 gw ntpd: step",
		{ "<30>Jul  4 17:00:00 gw ntpd: step",
		"Jul 4 17:00:00", 3, 6, "gw", "ntpd", " step" } },
	{ "<30>2024-07-04T12:00:00Z",
		{ "<30>Jul  4 13:00:00", "Jul 4 13:00:00", 3, 6, "", "", "" } },
};


const SenderCase kISOLookAlikes[] = {
	{ NULL, "<30>2024-07-04T12:00:00Zgw x", "<30>Jan  5 09:03:07 alpha 0:<30>2024-07-04T12:00:00Zgw x" },
	{ NULL, "<30>2024-07-04 12:00:00Z gw x", "<30>Jan  5 09:03:07 alpha 0:<30>2024-07-04 12:00:00Z gw x" },
	{ NULL, "<30>2024-07-32T12:00:00Z gw x", "<30>Jan  5 09:03:07 alpha 0:<30>2024-07-32T12:00:00Z gw x" },
};


void
ExpectSenderCases(const SenderCase* cases, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		SCOPED_TRACE(std::string(cases[i].received) + " from "
			+ (cases[i].sender != NULL ? cases[i].sender : "(unknown)"));
		EXPECT_EQ(Normalize(cases[i].received, cases[i].sender), cases[i].expected);
	}
}


void
ExpectRewrites(const RewriteCase* cases, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		SCOPED_TRACE(cases[i].received);
		EXPECT_EQ(Normalize(cases[i].received), cases[i].normalized.text);
		ExpectCut(cases[i].normalized);
	}
}

}	// namespace


TEST(SenderHeader, InsertedHeaderNamesTheSender)
{
	ExpectSenderCases(kSenderCases, std::size(kSenderCases));
}


TEST(SenderHeader, AnAddressOfThisMachinesInterfacesGoesByTheHostName)
{
	struct ifaddrs* list;
	ASSERT_EQ(getifaddrs(&list), 0);
	int tried = 0;
	for (struct ifaddrs* entry = list; entry != NULL; entry = entry->ifa_next) {
		const struct sockaddr* address = entry->ifa_addr;
		if (address == NULL || (address->sa_family != AF_INET && address->sa_family != AF_INET6))
			continue;
		ReceiveBuffer buffer("x");
		EXPECT_EQ(buffer.Normalized(FixedHeaderSource(address)), "<13>Jan  5 09:03:07 alpha 0:x")
			<< entry->ifa_name;
		tried++;
	}
	freeifaddrs(list);
	EXPECT_GT(tried, 0);
}


TEST(SenderHeader, RFC5424IsRewrittenIntoTheStoredForm)
{
	ExpectRewrites(kRFC5424Cases, std::size(kRFC5424Cases));
}


TEST(SenderHeader, RFC5424WithoutHostNamesTheSendersAddress)
{
	EXPECT_EQ(Normalize("<14>1 2024-07-04T12:00:00Z - app 1 - - x", "192.0.2.7"),
		"<14>Jul  4 13:00:00 192.0.2.7 app[1]: x");
	EXPECT_EQ(Normalize("<14>1 - - - - - - x", "2001:db8::5"), "<14>Jan  5 09:03:07 2001:db8::5 : x");
	EXPECT_EQ(Normalize("<14>1 - - app - - - x", "::1"), "<14>Jan  5 09:03:07 alpha app: x");
}


TEST(SenderHeader, TextsThatOnlyLookLikeRFC5424AreNormalizedAsAnyOther)
{
	ExpectSenderCases(kLookAlikes, std::size(kLookAlikes));
}


TEST(SenderHeader, ISOTimestampIsRewrittenIntoTheStoredForm)
{
	ExpectRewrites(kISOTimestampCases, std::size(kISOTimestampCases));
	ExpectSenderCases(kISOLookAlikes, std::size(kISOLookAlikes));
}


TEST(SenderHeader, RewrittenRFC5424IsCutAt1024CharactersAtAWholeCharacter)
{
	// The sender's address is longer than the nil host it stands for, so
	// a full datagram grows past the limit.
	std::string prefix = "<14>1 - - a 1 - - ";
	std::string received = prefix + Repeat("ü", (kDatagramTextSize - prefix.size()) / 2);
	ASSERT_EQ(received.size(), kDatagramTextSize);

	std::string header = "<14>Jan  5 09:03:07 2001:db8::1:5678 a[1]: ";
	std::string text = Normalize(received, "2001:db8::1:5678");
	EXPECT_EQ(text, header + Repeat("ü", (kDatagramTextSize - header.size()) / 2));
	EXPECT_LE(text.size(), kDatagramTextSize);
	EXPECT_TRUE(IsWholeUtf8(text));
}


TEST(SenderHeader, CutsNeverSplitACharacter)
{
	// recvfrom cut a "ü" of a full datagram, or two bytes of a "–".
	const std::string valid = "<13>Jan 15 10:00:00 gw x:";
	std::string filler(kDatagramTextSize - 1 - valid.size(), 'a');
	EXPECT_EQ(Normalize(valid + filler + "\xc3"), valid + filler);
	filler.pop_back();
	EXPECT_EQ(Normalize(valid + filler + "\xe2\x80"), valid + filler);

	// A header in front pushes the end of the text past the limit.
	const std::string header = "<13>Jan  5 09:03:07 alpha 0:";
	std::string text = Normalize("x" + Repeat("ü", 511));
	EXPECT_EQ(text, header + "x" + Repeat("ü", (kDatagramTextSize - header.size() - 1) / 2));
	EXPECT_TRUE(IsWholeUtf8(text));

	// A text longer than the buffer's limit, handed in directly.
	std::string longText = valid + "b" + Repeat("💾", 300);
	std::string bytes = longText + '\0';
	CheckDatagram(bytes.data(), FixedHeaderSource());
	std::string cut = bytes.c_str();
	EXPECT_EQ(cut, valid + "b" + Repeat("💾", (kDatagramTextSize - valid.size() - 1) / 4));
}
