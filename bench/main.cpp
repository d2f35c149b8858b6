// The main function of every benchmark program. The columns have fixed widths, so that the rows of all the
// programs make one table, which the option --heading begins.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

void print_row(const std::string& name, const std::string& time, const std::string& cpu_time,
               const std::string& counters, const std::string& target) {
    std::printf("%-52s %10s %10s  %-32s %s\n", name.c_str(), time.c_str(), cpu_time.c_str(), counters.c_str(),
                target.c_str());
    std::fflush(stdout);
}

/// Three significant digits, or as many as the whole part has.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 100 ? "%.3g" : "%.0f", value);
    return text;
}

std::string time_text(const Run& run, double time) {
    return number_text(time) + " " + benchmark::GetTimeUnitString(run.time_unit);
}

std::string name_of(const Run& run) {
    const benchmark::BenchmarkName& name = run.run_name;
    return "  " + name.function_name + (name.args.empty() ? "" : "/" + name.args);
}

std::string counters_of(const Run& run) {
    std::string text;
    for (const auto& [name, counter] : run.counters) {
        text += (text.empty() ? "" : ", ") + name + " " + number_text(counter.value);
    }
    return text;
}

class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override {
        std::printf("%s\n", std::filesystem::path(Context::executable_name).filename().c_str());
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed = true;
                print_row(name_of(run), "failed", "", run.error_message, run.report_label);
                continue;
            }
            // Where a benchmark times itself, its CPU time also covers what it chose to leave out.
            const bool times_itself = run.run_name.time_type == "manual_time";
            print_row(name_of(run), time_text(run, run.GetAdjustedRealTime()),
                      times_itself ? "" : time_text(run, run.GetAdjustedCPUTime()), counters_of(run),
                      run.report_label.empty() ? "none" : run.report_label);
        }
    }

    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc == 2 && argv[1] == std::string_view("--heading")) {
        print_row("", "time", "CPU time", "other figures", "target");
    } else if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    return table.failed ? 1 : 0;
}
