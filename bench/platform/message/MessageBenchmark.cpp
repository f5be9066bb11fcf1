// A log document: one "SysMsg" field of B_RAW_TYPE items of 100 bytes.
// Targets: Flatten 1 GB/s or more, Unflatten 500 MB/s or more, one AddData
// 100 ns or less, FlattenedSize as cheap at 1,000,000 items as at 10.
#include <app/Message.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <support/DataIO.h>

namespace {

const int32 kDocumentItems = 100000;
// With kDocumentItems this makes 10,000,000 payload bytes a document; names and lengths in the
// flattened form come on top.
const size_t kItemSize = 100;


std::string datagram(int32 index)
{
	std::string text = "<13>Jan  5 09:03:07 alpha kernel: datagram " + std::to_string(index);
	// The text before the number is 43 characters, so index 7 gives 44 and 56 dots fill it up;
	// even a ten-digit index stays under 100 and is never cut.
	text.resize(kItemSize, '.');
	return text;
}


BMessage log_document(int32 items)
{
	BMessage document;
	for (int32 i = 0; i < items; i++) {
		std::string text = datagram(i);
		// The last argument declares the items not fixed in size, although each one here has 100
		// bytes.
		document.AddData("SysMsg", B_RAW_TYPE, text.data(), ssize_t(text.size()), false);
	}
	return document;
}


void BM_FlattenToMemory(benchmark::State& state)
{
	BMessage document = log_document(kDocumentItems);
	// Sized and allocated before the loop, so that only the flattening is timed.
	std::vector<char> buffer(size_t(document.FlattenedSize()));
	for (auto _ : state) {
		document.Flatten(buffer.data(), ssize_t(buffer.size()));
		benchmark::DoNotOptimize(buffer.data());
	}
	// The rate counts flattened bytes, not just payload.
	state.SetBytesProcessed(int64(state.iterations()) * int64(buffer.size()));
}
BENCHMARK(BM_FlattenToMemory);


void BM_FlattenToStream(benchmark::State& state)
{
	BMessage document = log_document(kDocumentItems);
	for (auto _ : state) {
		// A new stream each round starts empty, so the growth and release of its buffer are part
		// of the time, unlike in BM_FlattenToMemory.
		BMallocIO stream;
		document.Flatten(&stream);
		benchmark::DoNotOptimize(stream.Buffer());
	}
	state.SetBytesProcessed(int64(state.iterations()) * document.FlattenedSize());
}
BENCHMARK(BM_FlattenToStream);


void BM_UnflattenFromMemory(benchmark::State& state)
{
	BMessage document = log_document(kDocumentItems);
	std::vector<char> buffer(size_t(document.FlattenedSize()));
	document.Flatten(buffer.data(), ssize_t(buffer.size()));
	for (auto _ : state) {
		// Built and destroyed inside the loop, so the figure includes freeing the unflattened
		// data.
		BMessage message;
		if (message.Unflatten(buffer.data(), ssize_t(buffer.size())) != B_OK)
			state.SkipWithError("unflatten failed");
		benchmark::DoNotOptimize(message.what);
	}
	state.SetBytesProcessed(int64(state.iterations()) * int64(buffer.size()));
}
BENCHMARK(BM_UnflattenFromMemory);


void BM_UnflattenFromStream(benchmark::State& state)
{
	BMessage document = log_document(kDocumentItems);
	std::vector<char> buffer(size_t(document.FlattenedSize()));
	document.Flatten(buffer.data(), ssize_t(buffer.size()));
	for (auto _ : state) {
		// Reads the buffer in place; a new stream each round starts at position 0, where a used
		// one would already stand behind the message.
		BMemoryIO stream(buffer.data(), buffer.size());
		BMessage message;
		if (message.Unflatten(&stream) != B_OK)
			state.SkipWithError("unflatten failed");
		benchmark::DoNotOptimize(message.what);
	}
	state.SetBytesProcessed(int64(state.iterations()) * int64(buffer.size()));
}
BENCHMARK(BM_UnflattenFromStream);


// One iteration appends a whole document's items; "per_item" is the time of one AddData.
void BM_AddDataOneItem(benchmark::State& state)
{
	// The texts are made beforehand to keep string formatting out of the time of AddData.
	std::vector<std::string> texts;
	for (int32 i = 0; i < kDocumentItems; i++)
		texts.push_back(datagram(i));
	for (auto _ : state) {
		BMessage document;
		for (const std::string& text : texts)
			document.AddData("SysMsg", B_RAW_TYPE, text.data(), ssize_t(text.size()), false);
		benchmark::DoNotOptimize(document.what);
	}
	// Rate and invert together give seconds divided by items: a round of 10 ms over 100000 items
	// shows as 100 ns. The document's construction and destruction are spread over the items too.
	state.counters["per_item"] = benchmark::Counter(double(state.iterations()) * kDocumentItems,
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddDataOneItem)->Unit(benchmark::kMillisecond);


void BM_FlattenedSize(benchmark::State& state)
{
	// The argument is the item count; building the document stays outside the timed loop.
	BMessage document = log_document(int32(state.range(0)));
	for (auto _ : state)
		benchmark::DoNotOptimize(document.FlattenedSize());
}
BENCHMARK(BM_FlattenedSize)->Arg(10)->Arg(1000000);

}	// namespace

BENCHMARK_MAIN();
