// How our own hosts (the renderer, the frei0r filter) ask the plugin to run its shader clock on the
// host's time instead of the wall clock, so that a clip renders the same on every run and at the
// clip's pace however fast the machine is.
//
// The plugin decides the clock once per process from its environment. The binary interface has no
// per-instance switch for it: the only thing a host says of itself is its name (set host info),
// and a plugin that changed its clock for a host's name would change it for any third-party host
// that happened to share that name. So the request is an environment variable, set before the
// plugin is loaded and never overriding a value the user set.
#pragma once

namespace runner {

void requestHostClock();

}  // namespace runner
