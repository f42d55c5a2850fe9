// The stop request: a lock-free flag that the signal handlers set.
#include "frontends/stop_request.h"

#include <atomic>
#include <csignal>

#include "frontends/front_end.h"

namespace {

// Holds the latest stop signal in one atomic, written by the handler or RequestStop and polled by
// EndRunIfStopRequested, which throws outside the handler; reading does not clear it.
std::atomic<int> pendingSignal{0};
// A lock inside a handler could deadlock with the code it interrupted.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void RecordStopSignal(int signalNumber) {
  pendingSignal.store(signalNumber, std::memory_order_relaxed);
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

int PendingStopSignal() { return pendingSignal.load(std::memory_order_relaxed); }

void RequestStop(int signalNumber) { RecordStopSignal(signalNumber); }

void EndRunIfStopRequested() {
  const int signalNumber = PendingStopSignal();
  // SIGINT, number 2, gives status 130.
  if (signalNumber != 0) throw RunEnded{128 + signalNumber, false, {}};
}
