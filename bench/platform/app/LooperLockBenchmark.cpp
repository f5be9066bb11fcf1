// Locking a running looper through a messenger and unlocking it, the way
// every stored datagram reaches the preferences window outside a listener
// batch. Peer: a bare std::mutex lock and unlock.
#include <app/Looper.h>
#include <app/Messenger.h>

#include <mutex>

#include <benchmark/benchmark.h>

namespace {

void BM_MessengerLockTargetAndUnlock(benchmark::State& state)
{
	BLooper* looper = new BLooper("locked");
	looper->Run();
	BMessenger messenger(looper);
	for (auto _ : state) {
		if (!messenger.LockTarget())
			state.SkipWithError("LockTarget failed");
		looper->Unlock();
	}
	if (looper->Lock())
		looper->Quit();
}
BENCHMARK(BM_MessengerLockTargetAndUnlock);


void BM_LooperLockAndUnlock(benchmark::State& state)
{
	BLooper* looper = new BLooper("locked");
	looper->Run();
	for (auto _ : state) {
		if (!looper->Lock())
			state.SkipWithError("Lock failed");
		looper->Unlock();
	}
	if (looper->Lock())
		looper->Quit();
}
BENCHMARK(BM_LooperLockAndUnlock);


void BM_PeerStdMutex(benchmark::State& state)
{
	std::mutex mutex;
	for (auto _ : state) {
		mutex.lock();
		benchmark::DoNotOptimize(&mutex);
		mutex.unlock();
	}
}
BENCHMARK(BM_PeerStdMutex);

}	// namespace

BENCHMARK_MAIN();
