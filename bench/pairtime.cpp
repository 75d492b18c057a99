// pairtime: times two commands in turn, A B A B ..., and prints the medians of
// their wall and processor times, the medians of the pairs' ratios, and A's
// peak memory. Each run is one process started directly (no shell), its
// output going to a file (grep stops at its first match when writing to
// /dev/null) that is emptied before the run's clock starts, so that a command
// of a few milliseconds is timed as precisely as one of seconds.
//
//   pairtime RUNS OUTFILE -- A [ARG ...] -- B [ARG ...]
//
// One warm-up run of each comes first. Output, one line:
//   a_wall b_wall wall_ratio a_cpu b_cpu cpu_ratio a_peak_bytes

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wall = 0;
    double cpu = 0;
    long peakKb = 0;
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

Run runOnce(const std::vector<char*>& argv, const char* outFile) {
    // The previous run's output is emptied before the clock starts: freeing
    // the pages of a large output takes milliseconds, which belong to neither
    // command (the next one would otherwise pay for the one before).
    const int emptied = open(outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (emptied >= 0) close(emptied);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile, O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "pairtime: cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    posix_spawn_file_actions_destroy(&actions);
    Run r;
    r.wall = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    r.peakKb = usage.ru_maxrss;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: pairtime RUNS OUTFILE -- A [ARG ...] -- B [ARG ...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char* outFile = argv[2];
    std::vector<char*> a, b;
    int i = 4;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) a.push_back(argv[i]);
    for (++i; i < argc; ++i) b.push_back(argv[i]);
    if (a.empty() || b.empty()) {
        std::fprintf(stderr, "pairtime: two commands are needed\n");
        return 2;
    }
    a.push_back(nullptr);
    b.push_back(nullptr);

    runOnce(a, outFile);
    runOnce(b, outFile);
    std::vector<double> aw, bw, ac, bc, rw, rc;
    long peak = 0;
    for (int k = 0; k < runs; ++k) {
        const Run ra = runOnce(a, outFile);
        const Run rb = runOnce(b, outFile);
        aw.push_back(ra.wall);
        bw.push_back(rb.wall);
        ac.push_back(ra.cpu);
        bc.push_back(rb.cpu);
        rw.push_back(rb.wall > 0 ? ra.wall / rb.wall : 0);
        rc.push_back(rb.cpu > 0 ? ra.cpu / rb.cpu : 0);
        peak = std::max(peak, ra.peakKb);
    }
    std::printf("%.4f %.4f %.3f %.4f %.4f %.3f %ld\n", median(aw), median(bw), median(rw), median(ac), median(bc),
                median(rc), peak * 1024);
    return 0;
}
