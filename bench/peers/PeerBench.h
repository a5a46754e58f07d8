// The side-by-side benchmark: operations, the timed cases of each (our kernels per
// tier, the peers capped at SSSE3 and at their full paths) and the frames they share.
#ifndef NEMBRILL_BENCH_PEERS_PEERBENCH_H
#define NEMBRILL_BENCH_PEERS_PEERBENCH_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum CaseKind {
    CASE_OURS,        // one of our kernels; tierMask says which tiers pick it
    CASE_PEER_CAPPED, // a peer limited to SSSE3
    CASE_PEER_FULL,   // a peer on every instruction set the processor has
    CASE_LIMIT,       // memcpy of the operation's bytes
};

struct TimedCase {
    std::string who; // "ours", "libyuv", "swscale", "swscale-fastbilin", "opencv", "libyuv+opencv"
    CaseKind kind;
    unsigned tierMask;      // ours: bit t set when tier t runs this kernel
    bool inFullWorker;      // runs in the child process whose OpenCV is not limited
    std::function<void()> run;
    std::vector<double> seconds; // one figure a round
};

struct Operation {
    std::string name; // "yuy2>rgb32 box/2"
    int width, height; // source size
    double pixels;     // max(source, destination) pixels of one frame
    double copyBytes;  // (source + destination) / 2 bytes, the memcpy limit
    int topTier;       // the tier this processor runs
    std::vector<std::string> tierNames;
    std::vector<TimedCase> cases;
};

// Frame buffers kept alive for the life of the run.
struct Buffers {
    std::vector<std::shared_ptr<std::vector<unsigned char>>> held;
    unsigned char* Make(size_t bytes, unsigned seed);
};

// Every operation of the landed kernel families and filter at the source size.
void AddOperations(std::vector<Operation>& out, int width, int height, Buffers& buffers);


#endif
