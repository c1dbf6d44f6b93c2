/*
 * Registers the call counter, and operations that Invoke finds by name.
 */
#include "Recorder.h"

#include "platform/reflect/Registry.h"

using pw::test::Recorder;
PW_REGISTER(Recorder) { t.field("calls", &Recorder::calls).op("Ping", &Recorder::Ping).op("Add", &Recorder::Add); }
