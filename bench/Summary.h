// The console output of Google Benchmark, followed by the table the targets
// are judged on: the median time, output bytes and memory growth of each
// scene and peer, the ratios between them, and each target met or not.
#ifndef PSDEVICE_BENCH_SUMMARY_H
#define PSDEVICE_BENCH_SUMMARY_H

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as Google Benchmark's own console does.
    SummaryReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // Whether a peer failed to write a scene.
    bool Failed() const { return failed_; }

private:
    struct Result {
        double ms = 0;
        double bytes = -1;
        double rssBytes = -1;
        double calls = 0;
        bool median = false; // a median of repetitions, not a single run
    };
    const Result* Find(const std::string& scene, const std::string& peer) const;
    void PrintTable() const;
    void PrintRatios() const;
    void PrintTargets() const;
    // Figure documents: their images against cairo's and the page document's.
    void PrintFigureTargets(
        const std::function<void(bool, bool, const std::string&)>& verdict) const;

    std::map<std::string, Result> results_; // by "scene/peer"
    std::vector<std::string> order_;
    bool failed_ = false;
};

} // namespace bench

#endif
