// What the sanitizers must overlook in libraries that were built without them. Every test program links this.

// FluidSynth decodes samples with OpenMP and guards its sample cache with a GLib mutex. Both lock with bare
// futexes, which ThreadSanitizer can't see, so the libraries' own calls to malloc and free look like races.
// Only what happens inside them is overlooked: all of our code is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so\n"
           "race:libfluidsynth.so\n";
}
