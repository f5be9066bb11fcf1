// Normalization plus field cutting of one datagram, as the listener runs
// them for every datagram it receives, for the BSD form and for RFC 5424,
// which is rewritten on the way.
//
//	build/bench/syslog/bench_syslog_parsing

#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include <syslog/DatagramFields.h>
#include <syslog/Normalization.h>
#include <syslog/SyslogDefs.h>


namespace {

// 120 bytes, the size of a typical sshd or cron line.
const char kTypicalDatagram[] =
	"<38>Oct 11 22:14:15 gateway sshd[4211]: Accepted publickey for admin "
	"from 127.0.0.1 port 52212 ssh2: ED25519 SHA256:xkQ3";

// util-linux logger's default form, with its time-quality element.
const char kRFC5424Datagram[] =
	"<38>1 2026-12-24T21:55:43.323275+00:00 gateway sshd 4211 - [timeQuality tzKnown=\"1\" "
	"isSynced=\"1\" syncAccuracy=\"123\"] Accepted publickey for admin from 127.0.0.1 port 52212";

const char kBareDatagram[] =
	"Accepted publickey for admin from 127.0.0.1 port 52212 ssh2: ED25519 "
	"SHA256:xkQ3Tr0Vw8xYzEhlWfPqL0mb1xAaa2b7HcQ";


void
NormalizeAndCut(benchmark::State& state, const char* datagram)
{
	char buffer[kReceiveBufferSize];
	size_t length = strlen(datagram);
	DatagramFields fields;
	for (auto _ : state) {
		// The copy stands for recvfrom filling the buffer.
		memcpy(buffer, datagram, length + 1);
		CheckDatagram(buffer);
		CutDatagram(buffer, &fields);
		benchmark::DoNotOptimize(fields);
	}
	state.SetLabel(std::to_string(length) + " bytes");
}


// Normalization alone: a rewrite where the header is in another form.
void
Normalize(benchmark::State& state, const char* datagram)
{
	char buffer[kReceiveBufferSize];
	size_t length = strlen(datagram);
	for (auto _ : state) {
		memcpy(buffer, datagram, length + 1);
		CheckDatagram(buffer);
		benchmark::DoNotOptimize(buffer);
	}
	state.SetLabel(std::to_string(length) + " bytes");
}


void
BM_NormalizeRFC3164(benchmark::State& state)
{
	Normalize(state, kTypicalDatagram);
}


void
BM_NormalizeRFC5424(benchmark::State& state)
{
	Normalize(state, kRFC5424Datagram);
}


void
BM_RFC5424Datagram(benchmark::State& state)
{
	NormalizeAndCut(state, kRFC5424Datagram);
}


void
BM_TypicalDatagram(benchmark::State& state)
{
	NormalizeAndCut(state, kTypicalDatagram);
}


// Without a header the local time and the host name are read anew.
void
BM_DatagramWithoutHeader(benchmark::State& state)
{
	NormalizeAndCut(state, kBareDatagram);
}

}	// namespace


BENCHMARK(BM_NormalizeRFC3164);
BENCHMARK(BM_NormalizeRFC5424);
BENCHMARK(BM_TypicalDatagram);
BENCHMARK(BM_RFC5424Datagram);
BENCHMARK(BM_DatagramWithoutHeader);

BENCHMARK_MAIN();
