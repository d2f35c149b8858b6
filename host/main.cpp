// The program: the stand-in engine, running the project that the build names.

#include "desktop/desktop_platform.hpp"
#include "scene/program.hpp"

#include <vector>

int main(int argc, char** argv) {
    const host::Program program{
        .name = "wren-harmonium",
        .project_dir = WH_PROJECT_DIR,
        .make_display = host::make_desktop_platform,
    };
    return host::run_program(program, std::vector<std::string>(argv + 1, argv + argc));
}
