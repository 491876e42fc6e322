#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// What the benchmarks share: where the data are, how they are run on this
// noisy machine, and the medians they compare.
namespace zipsearch::bench {

// Takes "--data DIR" off the front of the arguments, into directory.
inline void takeDataArgument(int& argc, char**& argv, std::string& directory) {
    if (argc >= 3 && std::string_view(argv[1]) == "--data") {
        directory = argv[2];
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
}

// Google Benchmark's arguments with this machine's defaults first: its
// timings are noisy, so each case runs in nine rounds (interleaved with the
// others where asked) and the medians are compared. Flags on the command
// line come later and win.
inline std::vector<char*> withRounds(int argc, char** argv, bool interleaved) {
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=9"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    if (interleaved) {
        args.push_back(const_cast<char*>("--benchmark_enable_random_interleaving=true"));
    }
    args.insert(args.end(), argv + 1, argv + argc);
    return args;
}

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace zipsearch::bench
