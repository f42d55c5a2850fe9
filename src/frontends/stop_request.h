// Requests from outside to end the run (Ctrl-C, SIGTERM, SIGHUP): the signal handlers only record
// the signal; the front ends look at every frame and every key wait and end the run there.
#pragma once

// Installs the handlers for SIGINT, SIGTERM and SIGHUP.
void InstallStopSignalHandlers();
// The signal that asked the run to end, or 0.
int PendingStopSignal();
// Records a request as a handler would (for front ends that see Ctrl-C as a key, and for tests).
void RequestStop(int signalNumber);
// Throws RunEnded with exit status 128 + the signal when a stop was requested.
void EndRunIfStopRequested();
