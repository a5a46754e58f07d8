// nembrill_peer_bench: our kernels beside libyuv, swscale and OpenCV on the same frames,
// interleaved in a shuffled order every round, medians per case, ratios against the best
// peer limited to SSSE3 and unlimited, and the tier ladder of every operation.
//
//   nembrill_peer_bench [--rounds N] [--size WxH]... [--only TEXT]
//
// OpenCV reads its limit from the environment when it loads: the run restarts itself with
// OPENCV_CPU_DISABLE set and times OpenCV's unlimited paths in a worker process that it
// drives over a pipe, case by case, in the same shuffled order.
#include "bench/peers/PeerBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything above SSSE3 that OpenCV should not use. Main puts this list into the environment
// before the program image is loaded again.
const char kOpenCvLimit[] = "SSE4.1,SSE4.2,POPCNT,FP16,AVX,AVX2,FMA3,AVX512F,AVX512-SKX";
// Target duration of one case in one round. Calibrate turns it into a number of calls.
const double kRoundSeconds = 0.012;
// Two tiers count as different only when one is at least 15 % faster, both in the first timing and
// in the repeat.
const double kNoise = 1.15;
// With the discarded first call and the first one kept, calibration makes five calls per case.
const int kCalibrationCalls = 3;

struct Options {
    int rounds = 9;
    bool worker = false;
    std::string only;
    std::vector<std::pair<int, int>> sizes;
};

// Unknown arguments, and options missing their value at the end of the line, are ignored. The
// round count is at least 3, which is also what a value that is not a number gives, since atoi
// returns 0. The worker gets the same arguments as its parent, so both arrive at the same sizes
// and filter text.
Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            o.rounds = std::max(3, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                o.sizes.emplace_back(w, h);
        } else if (a == "--only" && i + 1 < argc)
            o.only = argv[++i];
        else if (a == "--worker")
            o.worker = true;
    }
    // The defaults apply only when no valid --size was given. A malformed one such as "1280x" is
    // dropped without a message.
    if (o.sizes.empty())
        o.sizes = {{720, 576}, {1920, 1080}};
    return o;
}

// Returns the total for all calls, not the time per call; Rounds divides by the count. The steady
// clock does not jump when the system time is set.
double TimeRuns(const TimedCase& c, int reps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        c.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The child whose OpenCV runs unlimited: "op case reps" in, total seconds out.
class FullWorker {
public:
    // Sets up one pipe in each direction, then forks. The child makes them its standard input and
    // output and starts the same program again with --worker, so RunWorker can use plain scanf and
    // printf.
    bool Start(char** argv)
    {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            // The child must give up its copy of the write end. While that stayed open, its own
            // input would never reach end of file and the loop in RunWorker could not finish.
            close(toChild[1]);
            close(fromChild[0]);
            // Lifts the limit for the new process image. The --worker argument added below keeps
            // main from setting it again.
            unsetenv("OPENCV_CPU_DISABLE");
            std::vector<char*> args(argv, argv + 1);
            for (char** a = argv + 1; *a; ++a)
                args.push_back(*a);
            args.push_back(const_cast<char*>("--worker"));
            args.push_back(nullptr);
            execv("/proc/self/exe", args.data());
            // Reached only when execv failed. _exit skips the exit handlers and stdio buffers
            // inherited from the parent, and the parent then reads end of file.
            _exit(127);
        }
        // The parent drops the ends the child uses. Were the write end of the reply pipe left open
        // here, a dead worker would leave Time waiting and not show as end of file.
        close(toChild[0]);
        close(fromChild[1]);
        m_to = fdopen(toChild[1], "w");
        m_from = fdopen(fromChild[0], "r");
        return m_pid > 0 && m_to && m_from;
    }

    // One request gets one reply line, so calls must not overlap. Without the flush the request
    // would sit in the buffer while both processes wait. A worker that has gone, or an unreadable
    // reply, gives -1.
    double Time(size_t op, size_t index, int reps)
    {
        std::fprintf(m_to, "%zu %zu %d\n", op, index, reps);
        std::fflush(m_to);
        double seconds = 0;
        return std::fscanf(m_from, "%lf", &seconds) == 1 ? seconds : -1;
    }

    ~FullWorker()
    {
        // Closing the request pipe comes before the wait: end of file is what ends the worker's
        // loop, and waiting first would block forever.
        if (m_to)
            std::fclose(m_to);
        if (m_from)
            std::fclose(m_from);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
};

// The indices refer to positions in the worker's own list, which must therefore be built in the
// same order as the parent's. A request outside the list is still answered, with -1, so that the
// parent is not left waiting for a line.
int RunWorker(std::vector<Operation>& ops)
{
    size_t op = 0, index = 0;
    int reps = 0;
    while (std::scanf("%zu %zu %d", &op, &index, &reps) == 3) {
        const double seconds = op < ops.size() && index < ops[op].cases.size() ? TimeRuns(ops[op].cases[index], reps)
                                                                                : -1;
        std::printf("%.9f\n", seconds);
        // Standard output is a pipe here and would otherwise be buffered in full, holding the
        // reply back.
        std::fflush(stdout);
    }
    return 0;
}

// Names a case by position and not by pointer, because the same pair of numbers has to mean the
// same case in the worker process.
struct Slot {
    size_t op, index;
    int reps;
};

class Runner {
public:
    Runner(std::vector<Operation>& ops, FullWorker* worker) : m_ops(ops), m_worker(worker) {}

    std::vector<Slot> Calibrate()
    {
        std::vector<Slot> slots;
        for (size_t o = 0; o < m_ops.size(); ++o) {
            for (size_t i = 0; i < m_ops[o].cases.size(); ++i) {
                const TimedCase& c = m_ops[o].cases[i];
                // Without a worker these cases get no slot. Their lists of seconds stay empty, and
                // BestOf passes over them.
                if (c.inFullWorker && !m_worker)
                    continue;
                Slot slot = {o, i, 1};
                const double once = std::max(1e-6, WarmCallSeconds(slot));
                // A call of 2.5 ms gets 4 repetitions. One of 20 ms would get 0 and is raised to
                // 1, and one of 1 microsecond is held at 2000. The floor on the measured time
                // avoids dividing by zero.
                slot.reps = std::max(1, std::min(2000, static_cast<int>(kRoundSeconds / once)));
                slots.push_back(slot);
            }
        }
        return slots;
    }

    // Each round times every slot once and appends one figure per call to its case. The list is
    // taken by value, so shuffling leaves the caller's order alone, and the fixed seed repeats the
    // same sequence of orders on each run.
    void Rounds(std::vector<Slot> slots, int rounds)
    {
        std::mt19937 shuffle(20261227);
        for (int r = 0; r < rounds; ++r) {
            std::shuffle(slots.begin(), slots.end(), shuffle);
            for (const Slot& slot : slots)
                m_ops[slot.op].cases[slot.index].seconds.push_back(Measure(slot) / slot.reps);
        }
    }

    // A frame's first calls after other cases run slower until its buffers are back in the
    // cache (three or four calls at 1080p): the fastest of the calls after the first, so that
    // the case first calibrated on an operation's frames gets as many calls a round as the rest.
    double WarmCallSeconds(const Slot& slot)
    {
        Measure(slot);
        double fastest = Measure(slot);
        for (int call = 0; call < kCalibrationCalls; ++call)
            fastest = std::min(fastest, Measure(slot));
        return fastest;
    }

    // Gives the total seconds for slot.reps calls, made here or in the worker. Worker figures are
    // taken inside the worker, so the pipe traffic is not part of them.
    double Measure(const Slot& slot)
    {
        const TimedCase& c = m_ops[slot.op].cases[slot.index];
        return c.inFullWorker ? m_worker->Time(slot.op, slot.index, slot.reps) : TimeRuns(c, slot.reps);
    }

private:
    std::vector<Operation>& m_ops;
    FullWorker* m_worker;
};

// Works on a copy, so the order of rounds in the case is kept. An even count takes the upper of
// the two middle values: 4 figures give the third smallest, 9 give the fifth.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Megapixels per second: 1920x1080 in 2 ms is 2073600 / 0.002 / 1e6 = 1036.8. A case without
// timings, or with a negative median from a failed worker, rates 0.
double Rate(const Operation& op, const TimedCase& c)
{
    const double s = Median(c.seconds);
    return s > 0 ? op.pixels / s / 1e6 : 0;
}

// Shifting binds tighter than the bitwise and, so this tests bit number tier of the mask. The
// pointer leads into op.cases and is valid only while that vector does not grow. Null means that
// no kernel of ours covers the tier.
const TimedCase* OursAtTier(const Operation& op, int tier)
{
    for (const TimedCase& c : op.cases)
        if (c.kind == CASE_OURS && (c.tierMask >> tier & 1))
            return &c;
    return nullptr;
}

// Compares by median rate and keeps the earlier case on a tie. Null when no case of this kind was
// timed.
const TimedCase* BestOf(const Operation& op, CaseKind kind)
{
    const TimedCase* best = nullptr;
    for (const TimedCase& c : op.cases)
        if (c.kind == kind && !c.seconds.empty() && (!best || Rate(op, c) > Rate(op, *best)))
            best = &c;
    return best;
}

// Rates from 100 upwards are shown without decimals: 1036.8 prints as 1037, and 42.25 keeps one
// digit.
std::string Figure(double rate)
{
    char text[32];
    std::snprintf(text, sizeof text, rate >= 100 ? "%.0f" : "%.1f", rate);
    return text;
}

// Returns the peer's name and rate and puts ours divided by the peer's into ratio. 800 against 500
// gives 1.60, so above 1 our kernel is faster. Without a peer both cells are a dash.
std::string PeerCell(const Operation& op, const TimedCase* peer, double ours, std::string& ratio)
{
    if (!peer) {
        ratio = "-";
        return "-";
    }
    const double rate = Rate(op, *peer);
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", rate > 0 ? ours / rate : 0);
    ratio = text;
    return peer->who + " " + Figure(rate);
}

void PrintTable(const std::vector<Operation>& ops, int width, int height)
{
    std::printf("\n### %dx%d, MP/s (max of source and destination pixels), medians\n\n", width, height);
    std::printf("| operation | tier 0 | tier 1 | tier 2 | tier 3 | tier 4 | ours | best peer SSSE3 | ratio | best "
                "peer full | ratio | memcpy |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Operation& op : ops) {
        if (op.width != width || op.height != height)
            continue;
        std::printf("| %s |", op.name.c_str());
        for (int t = 0; t < 5; ++t) {
            // The filter operations name four variants, so their fifth column falls back to a dash
            // without asking for a tier they do not have.
            const TimedCase* c = t < static_cast<int>(op.tierNames.size()) ? OursAtTier(op, t) : nullptr;
            std::printf(" %s |", c ? Figure(Rate(op, *c)).c_str() : "-");
        }
        const TimedCase* chosen = OursAtTier(op, op.topTier);
        const double ours = chosen ? Rate(op, *chosen) : 0;
        std::string cappedRatio, fullRatio;
        const std::string capped = PeerCell(op, BestOf(op, CASE_PEER_CAPPED), ours, cappedRatio);
        const std::string full = PeerCell(op, BestOf(op, CASE_PEER_FULL), ours, fullRatio);
        const TimedCase* limit = BestOf(op, CASE_LIMIT);
        std::printf(" %s %s | %s | %s | %s | %s | %s |\n", op.tierNames[op.topTier].c_str(), Figure(ours).c_str(),
                    capped.c_str(), cappedRatio.c_str(), full.c_str(), fullRatio.c_str(),
                    limit ? Figure(Rate(op, *limit)).c_str() : "-");
    }
}

// A top tier slower than a lower one beyond noise is timed again, alternating the two,
// before it is reported.
void TierLadder(std::vector<Operation>& ops, Runner& runner, int rounds)
{
    std::printf("\n### Tier ladder: the processor's tier against every lower one\n\n");
    int flagged = 0;
    for (size_t o = 0; o < ops.size(); ++o) {
        Operation& op = ops[o];
        const TimedCase* top = OursAtTier(op, op.topTier);
        if (!top)
            continue;
        // The pointer is turned into an index because Measure finds its case by position.
        const size_t topIndex = static_cast<size_t>(top - op.cases.data());
        for (size_t i = 0; i < op.cases.size(); ++i) {
            TimedCase& lower = op.cases[i];
            // With a top tier at 400 MP/s the limit is 460: a case at 450 is passed over, one at
            // 500 is timed again.
            if (lower.kind != CASE_OURS || i == topIndex || Rate(op, lower) <= Rate(op, *top) * kNoise)
                continue;
            std::vector<double> topAgain, lowerAgain;
            for (int r = 0; r < rounds; ++r) {
                const Slot a = {o, topIndex, 1}, b = {o, i, 1};
                // Both cases get the same number of calls, taken from the faster one, so each pair
                // of measurements covers equal work.
                const int reps = std::max(1, static_cast<int>(kRoundSeconds / std::max(1e-6, Median(lower.seconds))));
                topAgain.push_back(runner.Measure({a.op, a.index, reps}) / reps);
                lowerAgain.push_back(runner.Measure({b.op, b.index, reps}) / reps);
            }
            // This is a ratio of times, so above 1 means the top tier is slower. A gap that
            // shrinks below the noise limit in the repeat is dropped without a report.
            const double ratio = Median(topAgain) / Median(lowerAgain);
            if (ratio < kNoise)
                continue;
            ++flagged;
            std::printf("- %s %dx%d: %s on %s is %.2fx slower than %s\n", op.name.c_str(), op.width, op.height,
                        op.cases[topIndex].who.c_str(), op.tierNames[op.topTier].c_str(), ratio, lower.who.c_str());
        }
    }
    if (!flagged)
        std::printf("No operation runs slower on its top tier than on a lower one (beyond %.0f %%).\n",
                    (kNoise - 1) * 100);
}

void PrintCaseNames(const std::vector<Operation>& ops)
{
    std::printf("\n### Our kernels per tier\n\n");
    for (const Operation& op : ops) {
        // The names are listed for the first size only, as they would repeat for the others.
        // front() is read inside the loop, so an empty list never reaches it.
        if (op.width != ops.front().width)
            continue;
        std::printf("- %s:", op.name.c_str());
        for (const TimedCase& c : op.cases) {
            if (c.kind != CASE_OURS)
                continue;
            std::printf(" %s [", c.who.c_str());
            for (size_t t = 0; t < op.tierNames.size(); ++t)
                if (c.tierMask >> t & 1)
                    std::printf(" %s", op.tierNames[t].c_str());
            std::printf(" ]");
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    // OpenCV has already loaded by now, so setting the variable is not enough and the process
    // replaces itself. The second time round the variable exists and this block is skipped. A
    // value set by the user beforehand is kept. execv returns only on failure.
    if (!options.worker && !std::getenv("OPENCV_CPU_DISABLE")) {
        setenv("OPENCV_CPU_DISABLE", kOpenCvLimit, 1);
        execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    // Declared before the operations because their calls hold raw pointers into these frames,
    // which therefore have to be destroyed last.
    Buffers buffers;
    std::vector<Operation> ops;
    for (const auto& size : options.sizes)
        AddOperations(ops, size.first, size.second, buffers);
    // The filter runs before the worker branch on purpose. Parent and worker must drop the same
    // operations, or the indices sent over the pipe would name different cases.
    if (!options.only.empty())
        ops.erase(std::remove_if(ops.begin(), ops.end(),
                                 [&](const Operation& op) { return op.name.find(options.only) == std::string::npos; }),
                  ops.end());
    if (options.worker)
        return RunWorker(ops);

    FullWorker worker;
    const bool hasWorker = worker.Start(argv);
    Runner runner(ops, hasWorker ? &worker : nullptr);
    // Calibration fixes the repetitions once, and all rounds then use the same counts. The tables
    // below need the figures these rounds collect.
    runner.Rounds(runner.Calibrate(), options.rounds);
    std::printf("Peers limited to SSSE3 and unlimited ('full'); %d rounds; tier columns: kernels scalar, MMX, SSE2, "
                "SSE3, SSSE3; filter Generic, SSE, SSE2, SSE3.%s\n",
                options.rounds, hasWorker ? "" : " (no worker: OpenCV unlimited not timed)");
    for (const auto& size : options.sizes)
        PrintTable(ops, size.first, size.second);
    TierLadder(ops, runner, options.rounds);
    PrintCaseNames(ops);
    return 0;
}
