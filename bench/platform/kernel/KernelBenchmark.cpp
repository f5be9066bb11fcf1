/*
 * Times thread control, semaphores, a locker and the safe point. The suspend and kill cases aim at
 * a listener blocked in recvfrom; they share sListenerSocket, which must be open before the
 * listener starts and stays open until it is killed. Both set their iteration times by hand, which
 * leaves the pauses around the measured call out of the figures.
 */
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <kernel/OS.h>
#include <support/Locker.h>

namespace {

int sListenerSocket = -1;

int32
Listen(void*)
{
	char buffer[1025];
	for (;;) {
		thread_safe_point();
		recvfrom(sListenerSocket, buffer, 1024, 0, NULL, NULL);
	}
}


// A socket on 127.0.0.1 that nobody sends to, so the listener always sits
// in recvfrom.
int
OpenSocket()
{
	int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(fd, (sockaddr*)&address, sizeof(address));
	return fd;
}


thread_state
StateOf(thread_id thread)
{
	thread_info info;
	return get_thread_info(thread, &info) == B_OK ? info.state : (thread_state)0;
}


double
SecondsSince(bigtime_t start)
{
	// SetIterationTime wants seconds and system_time counts microseconds: 2500 becomes 0.0025.
	return (system_time() - start) / 1e6;
}


// The listener has had time to enter recvfrom.
thread_id
StartListener()
{
	thread_id thread = spawn_thread(Listen, "listener", B_LOW_PRIORITY, NULL);
	resume_thread(thread);
	snooze(2000);
	return thread;
}

}	// namespace


static void
BM_SuspendReachesListenerInRecvfrom(benchmark::State& state)
{
	sListenerSocket = OpenSocket();
	thread_id thread = StartListener();
	for (auto _ : state) {
		bigtime_t start = system_time();
		suspend_thread(thread);
		// The clock runs until the state reads suspended, not just until suspend_thread returns.
		// Spinning without a snooze keeps a sleep's length out of the result.
		while (StateOf(thread) != B_THREAD_SUSPENDED)
			;
		state.SetIterationTime(SecondsSince(start));
		resume_thread(thread);
		// Untimed; lets the listener get back into recvfrom before the next suspend.
		snooze(2000);
	}
	kill_thread(thread);
	close(sListenerSocket);
}
BENCHMARK(BM_SuspendReachesListenerInRecvfrom)->UseManualTime()->Unit(benchmark::kMicrosecond);


static void
BM_KillEndsListenerInRecvfrom(benchmark::State& state)
{
	sListenerSocket = OpenSocket();
	for (auto _ : state) {
		// A killed thread cannot be resumed, so each pass starts its own, with the start-up snooze
		// before the clock.
		thread_id thread = StartListener();
		bigtime_t start = system_time();
		kill_thread(thread);
		state.SetIterationTime(SecondsSince(start));
	}
	close(sListenerSocket);
}
BENCHMARK(BM_KillEndsListenerInRecvfrom)->UseManualTime()->Unit(benchmark::kMicrosecond);


namespace {

sem_id sPing = -1;
sem_id sPong = -1;

int32
Ponger(void*)
{
	while (acquire_sem(sPing) == B_OK)
		release_sem(sPong);
	return 0;
}

}	// namespace


static void
BM_SemaphorePingPong(benchmark::State& state)
{
	sPing = create_sem(0, "ping");
	sPong = create_sem(0, "pong");
	thread_id thread = spawn_thread(Ponger, "ponger", B_NORMAL_PRIORITY, NULL);
	resume_thread(thread);
	for (auto _ : state) {
		release_sem(sPing);
		acquire_sem(sPong);
	}
	// Deleting sPing makes the ponger's acquire_sem fail, which ends its loop. sPong goes only
	// after the thread has ended, since the ponger may still release it.
	delete_sem(sPing);
	wait_for_thread(thread, NULL);
	delete_sem(sPong);
}
BENCHMARK(BM_SemaphorePingPong);


static void
BM_UncontendedSemaphore(benchmark::State& state)
{
	// With a count of 1 the acquire finds the semaphore free and does not block.
	sem_id sem = create_sem(1, "alone");
	for (auto _ : state) {
		acquire_sem(sem);
		release_sem(sem);
	}
	delete_sem(sem);
}
BENCHMARK(BM_UncontendedSemaphore);


static void
BM_UncontendedLocker(benchmark::State& state)
{
	BLocker lock;
	for (auto _ : state) {
		lock.Lock();
		lock.Unlock();
	}
}
BENCHMARK(BM_UncontendedLocker);


static void
BM_SafePointWithNothingAsked(benchmark::State& state)
{
	for (auto _ : state)
		thread_safe_point();
}
BENCHMARK(BM_SafePointWithNothingAsked);


BENCHMARK_MAIN();
