// ThreadSanitizer cannot see the synchronisation inside libgomp, which FluidSynth uses to
// load SoundFont samples in parallel; its reports there are about the library's own
// memory, not ours. Read only in a ThreadSanitizer build.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so.1\n";
}
