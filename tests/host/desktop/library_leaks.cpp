// Keeps LeakSanitizer from reporting what the desktop's libraries hold until exit. The program links this
// too, when it is built with the sanitizer.

#ifdef __SANITIZE_ADDRESS__

#include <dlfcn.h>
#include <link.h>

#include <string_view>

// Qt and SDL share libdbus, and the one that shuts it down orphans a few blocks of the other.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// Mesa's driver keeps a few blocks in globals. Unloaded, it would leave leaks that no suppression can name.
extern "C" int dlclose(void* handle) noexcept {
    link_map* library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 &&
        std::string_view(library->l_name).ends_with("_dri.so")) {
        return 0;
    }
    return reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"))(handle);
}

#endif
