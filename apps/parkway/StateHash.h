#pragma once
// A digest of everything a frame leaves behind: each object's active flag, transform, body
// velocities and registered fields, and the preference values. Two runs of the same script
// with the same seed give the same digests frame by frame; a trace of them pins a play-through
// down, and the first object whose digest differs says where a change crept in.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pw {
class World;
}

namespace pw::runner {

struct FrameDigest {
    uint64_t frame = 0;
    uint64_t hash = 0;                          // of the whole frame: objects and preferences
    // (object path, digest) in hierarchy order; "[prefs]" last, for the store
    std::vector<std::pair<std::string, uint64_t>> objects;
};

// Object paths are "Root/child"; a name shared by siblings gets "#N" from its second use on.
FrameDigest digestWorld(World& world);

// A trace is the digest of every frame, written as lines:
//   frame N HASH
//     PATH HASH        objects that are new or changed since the last listing
//     - PATH           objects gone since the last listing
// Objects are listed every objectsEvery-th frame (a frame number divisible by it), so a long
// play-through stays small; the frame digests are there for every frame.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out, uint64_t objectsEvery = 1);
    void add(const FrameDigest& digest);

private:
    std::ostream& out_;
    uint64_t every_;
    std::unordered_map<std::string, uint64_t> previous_;
};

struct TraceFrame {
    uint64_t frame = 0;
    uint64_t hash = 0;
    bool listed = false;                      // the objects were listed at this frame
    std::map<std::string, uint64_t> objects;  // every object's digest at the last listing
};

// Reads a trace back, frame by frame. Throws std::runtime_error on a malformed line.
std::vector<TraceFrame> readTrace(std::istream& in);

// Where two traces part: nullopt when they agree frame by frame (and in length). The object
// named is the first that differs at the first listing from the parting frame on.
struct TraceDifference {
    uint64_t frame = 0;
    std::string what;  // "object Canvas/Play differs", "frame missing", ...
};
std::optional<TraceDifference> compareTraces(const std::vector<TraceFrame>& expected,
                                             const std::vector<TraceFrame>& actual);

std::string hexHash(uint64_t hash);

}  // namespace pw::runner
