// Unflattens arbitrary bytes, from memory and from a stream. What is taken
// must flatten back to the very bytes it came from, and every item must be
// readable.
#include <app/Message.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <support/DataIO.h>

namespace {

// Reads the same bytes from memory and from a stream, which must agree on the status. A refused
// input must leave the message as it was; an accepted one is flattened both ways, compared with
// the input and then walked, nested messages included. A false condition aborts, which the fuzzer
// reports as a crash.
void check(bool condition)
{
	if (!condition)
		abort();
}


void read_every_item(const BMessage& message)
{
	const char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
		for (int32 j = 0; j < count; j++) {
			const void* data;
			ssize_t size;
			check(message.FindData(name, type, j, &data, &size) == B_OK);
			if (type == B_MESSAGE_TYPE) {
				BMessage inner;
				check(message.FindMessage(name, j, &inner) == B_OK);
				// The stored item must be exactly the inner message, with no bytes left over.
				check(inner.FlattenedSize() == size);
				read_every_item(inner);
			}
		}
		const void* data;
		ssize_t size;
		// One past the last item must fail, so the count from GetInfo is exact.
		check(message.FindData(name, type, count, &data, &size) == B_BAD_INDEX);
	}
}

}	// namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* bytes = reinterpret_cast<const char*>(data);
	BMessage message('prev');
	// Marks the old content, to recognise it by if the bytes are refused.
	message.AddInt32("kept", 1);
	status_t status = message.Unflatten(bytes, ssize_t(size));

	BMemoryIO stream(data, size);
	BMessage fromStream('prev');
	fromStream.AddInt32("kept", 1);
	check(fromStream.Unflatten(&stream) == status);

	if (status != B_OK) {
		check(message.what == 'prev' && message.HasInt32("kept")
			&& message.CountNames(B_ANY_TYPE) == 1);
		return 0;
	}

	std::vector<char> flat(size_t(message.FlattenedSize()));
	// Bytes may follow the message: with 60 of 100 taken, the first 60 are compared and the stream
	// must stop at 60. The bound also keeps memcmp inside the input.
	check(flat.size() <= size);
	check(message.Flatten(flat.data(), ssize_t(flat.size())) == B_OK);
	check(memcmp(flat.data(), bytes, flat.size()) == 0);
	check(fromStream.FlattenedSize() == message.FlattenedSize());
	check(stream.Position() == off_t(flat.size()));

	BMallocIO out;
	check(message.Flatten(&out) == B_OK);
	check(out.BufferLength() == flat.size()
		&& memcmp(out.Buffer(), flat.data(), flat.size()) == 0);

	read_every_item(message);
	return 0;
}
