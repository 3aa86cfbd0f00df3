/*
 * Keeps a stop request in a flag that stopSignal() answers from, and removes the temporary outputs
 * at once on a repeated request or a crash.
 */
#include "runner/render/StopSignals.h"

#include <signal.h>

#include <csignal>

#include "runner/render/TemporaryOutput.h"

namespace runner {

namespace {

volatile std::sig_atomic_t requested = 0;

void endNow(int signal) {
    removeAllTemporaryOutputs();
    // The signal is blocked while its handler runs, so the raised one takes effect on return,
    // under the default action restored here.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void askToStop(int signal) {
    if (requested != 0) endNow(signal);
    requested = signal;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installStopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) install(signal, &askToStop);
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
            !(current.sa_flags & SA_SIGINFO))
            install(signal, &endNow);
    }
}

int stopSignal() {
    return requested;
}

}  // namespace runner
