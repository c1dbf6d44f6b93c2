/*
 * Reduces the state of a world at one frame to 64-bit digests, writes them as a text trace, and
 * finds where two traces part. The object tree is walked into one digest per path, and these are
 * folded into a single hash for the frame. The writer puts out that hash for each frame but lists
 * objects at intervals, as changes since its last listing, so one writer must see the frames in
 * order. The reader replays the changes into whole object lists, which the comparison uses to name
 * what differs. Writer and reader must agree on the line format.
 */
#include "StateHash.h"

#include <algorithm>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pw::runner {
namespace {

// A word-at-a-time multiplicative hash: small, and the same in every build of the program.
class Hasher {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
        }
        // The last word holds the zero to seven bytes left over, with their count in its top byte.
        // On a little-endian machine "ab" gives 0x0200000000006261. Because each call ends with
        // such a word, "ab" then "c" hashes differently from "a" then "bc", and an empty string
        // still changes the state.
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
    // Exact bits: a run that is off in the last place is a different run.
    void number(float f) { bytes(&f, sizeof f); }
    // Callers cast to uint64_t because a plain int or bool would be ambiguous between this
    // overload and the float one.
    void number(uint64_t v) { bytes(&v, sizeof v); }
    // Hashes the storage as it lies in memory, so T must be a plain type without padding or owned
    // pointers; otherwise equal values could hash differently.
    template <class T>
    void raw(const T& v) {
        bytes(&v, sizeof v);
    }
    void vec(const Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    uint64_t value() const { return h_; }

private:
    // Order matters: the same words in another order give another hash. Multiplying by an odd
    // number and folding in the shifted state are both reversible, so from one state two different
    // words always lead to different states. The shift brings high bits down, since multiplication
    // carries only upwards.
    void mix(uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 14695981039346656037ull;
};

// Field values by their bits; references by the handle they hold, which a deterministic run
// hands out in the same order every time. Lists and clips, rarer, go by their text.
void hashField(Hasher& h, const FieldInfo& f, Component& c) {
    if (f.kind == FieldKind::List || f.kind == FieldKind::Bindings) {
        // Lists: their length and what their references hold (a live reference reads as its
        // handle, a lost one as none); values inside change rarely enough to leave out.
        if (f.listSize) h.number(static_cast<uint64_t>(f.listSize(c)));
        if (f.visitRefs)
            f.visitRefs(c, [&](WeakBase& w) {
                const Handle handle = w.getEntity() ? w.handle() : Handle{};
                h.raw(handle);
            });
        return;
    }
    // Scalars straight from their storage: a trace of a whole play-through stays cheap.
    void* at = f.address ? f.address(c) : nullptr;
    // A field with no direct storage is hashed through its formatted text, which is slower but
    // needs no address.
    if (!at) {
        h.text(formatField(f, c));
        return;
    }
    switch (f.kind) {
        case FieldKind::Bool: h.raw(*static_cast<bool*>(at)); return;
        case FieldKind::Int:
        case FieldKind::Enum: h.raw(*static_cast<int32_t*>(at)); return;  // enums are int32-sized
        case FieldKind::Float: h.raw(*static_cast<float*>(at)); return;
        case FieldKind::Vec2: h.raw(*static_cast<Vec2*>(at)); return;
        case FieldKind::Vec3: h.raw(*static_cast<Vec3*>(at)); return;
        case FieldKind::Vec4: h.raw(*static_cast<Vec4*>(at)); return;
        case FieldKind::Color: h.raw(*static_cast<Color*>(at)); return;
        case FieldKind::String: h.text(*static_cast<std::string*>(at)); return;
        // A texture counts by its name, so a change to its pixels under the same name does not
        // show.
        case FieldKind::TextureRef: h.text(static_cast<TextureRef*>(at)->name); return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (f.visitRefs) {
                f.visitRefs(c, [&](WeakBase& w) {
                    const Handle handle = w.getEntity() ? w.handle() : Handle{};
                    h.raw(handle);
                });
                return;
            }
            // A reference field without a visitor leaves the switch and is hashed as text below.
            break;
        default: break;
    }
    h.text(formatField(f, c));
}

// Type lookups, remembered: the registry is fixed once the program runs.
const TypeInfo* typeOf(const Component& c) {
    // Keyed by the dynamic type of the component. A type the registry does not know is remembered
    // as null, so it too is looked up once.
    static std::unordered_map<std::type_index, const TypeInfo*> known;
    auto [it, added] = known.try_emplace(std::type_index(typeid(c)), nullptr);
    if (added) it->second = Registry::instance().typeOf(c);
    return it->second;
}

// The screen elements are most of a menu: their state is read directly, which keeps a trace
// of a whole play-through cheap. Every other component goes through its registered fields.
bool hashUiElement(Hasher& h, Component& c) {
    // What is read here is all that enters the digest for these types, besides the enabled flag: a
    // field added to one of them needs a line here to be noticed. The first matching cast wins, so
    // a class derived from one of these takes its base's branch.
    if (auto* t = dynamic_cast<Text*>(&c)) {
        h.text(t->text);
        h.raw(t->color);
    } else if (auto* i = dynamic_cast<Image*>(&c)) {
        h.text(i->sprite.name);
        h.raw(i->color);
        h.number(i->fillAmount);
    } else if (auto* b = dynamic_cast<Button*>(&c)) {
        h.raw(b->interactable);
    } else if (auto* s = dynamic_cast<Slider*>(&c)) {
        h.number(s->value);
        h.raw(s->interactable);
    } else if (auto* sb = dynamic_cast<Scrollbar*>(&c)) {
        h.number(sb->value);
        h.number(sb->size);
    } else if (auto* r = dynamic_cast<RectTransform*>(&c)) {
        h.raw(r->anchorMin);
        h.raw(r->anchorMax);
        h.raw(r->position);
        h.raw(r->size);
    } else {
        return false;
    }
    return true;
}

// Children are left out, and the transform is the local one, so moving a parent changes the
// parent's digest and not those of its children. The name is left out too; it counts through the
// path in digestWorld. Components are hashed in their order on the object.
uint64_t digestObject(const GameObject& object) {
    Hasher h;
    h.text(object.tag());
    h.number(static_cast<uint64_t>(object.activeSelf()));
    const Transform& t = object.transform();
    h.vec(t.localPosition());
    const Quat& q = t.localRotation();
    h.number(q.w);
    h.number(q.x);
    h.number(q.y);
    h.number(q.z);
    h.vec(t.localScale());
    for (Component* c : object.components()) {
        // A component waiting to be removed counts as already gone.
        if (c->removalPending()) continue;
        h.number(static_cast<uint64_t>(c->enabled()));
        // Velocities are added on top of the registered fields: a body goes on to the steps below.
        if (auto* body = dynamic_cast<Rigidbody*>(c)) {
            h.vec(body->velocity());
            h.vec(body->angularVelocity());
        }
        if (hashUiElement(h, *c)) continue;
        const TypeInfo* type = typeOf(*c);
        // An unregistered type still counts through its enabled flag above.
        if (!type) continue;
        h.text(type->name);
        for (const FieldInfo& f : type->fields) hashField(h, f, *c);
    }
    return h.value();
}

// How many earlier siblings share the name: the second "Clone" is "Clone#1".
int earlierNamesakes(const std::vector<GameObject*>& siblings, size_t at) {
    int n = 0;
    for (size_t i = 0; i < at; ++i)
        if (siblings[i]->name() == siblings[at]->name()) ++n;
    return n;
}

// Parents come before their children, and the suffix becomes part of the children's paths: two
// "Clone" objects under "A" give "A/Clone" and "A/Clone#1", and a "Wheel" in the second is
// "A/Clone#1/Wheel". When the first one goes, the second takes over the path "A/Clone".
void walk(const std::vector<GameObject*>& siblings, const std::string& parentPath, FrameDigest& out) {
    for (size_t i = 0; i < siblings.size(); ++i) {
        const GameObject& object = *siblings[i];
        std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
        if (const int n = earlierNamesakes(siblings, i)) path += "#" + std::to_string(n);
        out.objects.emplace_back(path, digestObject(object));
        walk(object.children(), path, out);
    }
}

}  // namespace

FrameDigest digestWorld(World& world) {
    FrameDigest d;
    d.frame = world.frameCount();
    walk(world.roots(), "", d);
    Hasher prefs;
    // The digest depends on the order in which values() yields its entries.
    for (const auto& [key, value] : world.prefs().values()) {
        prefs.text(key);
        prefs.number(static_cast<uint64_t>(static_cast<uint32_t>(value)));
    }
    d.objects.emplace_back("[prefs]", prefs.value());
    Hasher all;
    // Frame number and paths are mixed in as well, so a renamed object changes the frame hash even
    // though its own digest stays the same.
    all.number(d.frame);
    for (const auto& [path, hash] : d.objects) {
        all.text(path);
        all.number(hash);
    }
    d.hash = all.value();
    return d;
}

// Fills from the last digit backwards and keeps leading zeros, as parseHex insists on 16 digits:
// 255 becomes "00000000000000ff".
std::string hexHash(uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = digits[hash & 15];
    return s;
}

// An interval of 0 becomes 1, since add() divides by it.
TraceWriter::TraceWriter(std::ostream& out, uint64_t objectsEvery) : out_(out), every_(std::max<uint64_t>(1, objectsEvery)) {
    out_ << "# parkway state trace: frame digests, then the objects that changed\n";
}

void TraceWriter::add(const FrameDigest& d) {
    out_ << "frame " << d.frame << " " << hexHash(d.hash) << "\n";
    if (d.frame % every_ != 0) return;
    // Written even when nothing changed, so that readTrace knows this frame has a listing.
    out_ << "  objects\n";
    std::unordered_map<std::string, uint64_t> now;
    now.reserve(d.objects.size());
    for (const auto& [path, hash] : d.objects) {
        auto it = previous_.find(path);
        // Compared with the last listing, not the last frame: with an interval of 10, an object
        // that changes at frame 13 and is back by 20 is not listed at 20.
        if (it == previous_.end() || it->second != hash) out_ << "  " << path << " " << hexHash(hash) << "\n";
        now.emplace(path, hash);
    }
    for (const auto& [path, hash] : previous_)
        if (!now.count(path)) out_ << "  - " << path << "\n";
    previous_ = std::move(now);
}

namespace {
// Takes exactly what hexHash writes: 16 lower-case digits of four bits each, which fill the 64
// bits without overflow.
uint64_t parseHex(const std::string& s, int lineNo) {
    if (s.size() != 16) throw std::runtime_error("trace line " + std::to_string(lineNo) + ": bad hash");
    uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) throw std::runtime_error("trace line " + std::to_string(lineNo) + ": bad hash");
        v = v << 4 | static_cast<uint64_t>(d);
    }
    return v;
}
}  // namespace

std::vector<TraceFrame> readTrace(std::istream& in) {
    std::vector<TraceFrame> frames;
    // Carried from listing to listing, because each one holds just the changes.
    std::map<std::string, uint64_t> current;
    // A frame holds the objects as of the last listing up to it.
    auto close = [&] {
        // The first frame line calls this before there is a frame to finish.
        if (frames.empty()) return;
        if (frames.back().listed)
            frames.back().objects = current;
        else if (frames.size() > 1)
            frames.back().objects = frames[frames.size() - 2].objects;
    };
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("frame ", 0) == 0) {
            close();
            std::istringstream s(line.substr(6));
            TraceFrame f;
            std::string hash;
            if (!(s >> f.frame >> hash)) throw std::runtime_error("trace line " + std::to_string(lineNo) + ": bad frame");
            f.hash = parseHex(hash, lineNo);
            frames.push_back(std::move(f));
            continue;
        }
        if (frames.empty() || line.rfind("  ", 0) != 0)
            throw std::runtime_error("trace line " + std::to_string(lineNo) + ": object line outside a frame");
        frames.back().listed = true;
        if (line == "  objects") continue;
        if (line.rfind("  - ", 0) == 0) {
            current.erase(line.substr(4));
        } else {
            // The last space ends the path, as names may contain spaces: in "  Big Tree " plus a
            // hash it is at index 10, so the path is the 8 characters from index 2. An index of 2
            // or less would leave no path.
            const size_t space = line.rfind(' ');
            if (space <= 2) throw std::runtime_error("trace line " + std::to_string(lineNo) + ": bad object line");
            current[line.substr(2, space - 2)] = parseHex(line.substr(space + 1), lineNo);
        }
    }
    close();
    return frames;
}

// Frames are paired by position, and the first difference is returned, or nullopt when the traces
// match. The frame reported is where the digests first part, even if the object is found in a
// later listing: with listings every 10 frames, a split at 13 is explained by the objects at 20.
std::optional<TraceDifference> compareTraces(const std::vector<TraceFrame>& expected,
                                             const std::vector<TraceFrame>& actual) {
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const TraceFrame& e = expected[i];
        const TraceFrame& a = actual[i];
        if (e.frame != a.frame) return TraceDifference{e.frame, "frame numbers differ: got " + std::to_string(a.frame)};
        if (e.hash == a.hash) continue;
        // The objects as listed at this frame or the next listing of both traces.
        size_t at = i;
        while (at < n && !(expected[at].listed && actual[at].listed)) ++at;
        if (at == n) return TraceDifference{e.frame, "the frame digest differs"};
        const TraceFrame& el = expected[at];
        const TraceFrame& al = actual[at];
        for (const auto& [path, hash] : el.objects) {
            auto it = al.objects.find(path);
            const std::string when = at == i ? "" : " (at frame " + std::to_string(el.frame) + ")";
            if (it == al.objects.end()) return TraceDifference{e.frame, "object " + path + " is missing" + when};
            if (it->second != hash) return TraceDifference{e.frame, "object " + path + " differs" + when};
        }
        for (const auto& [path, hash] : al.objects)
            if (!el.objects.count(path)) return TraceDifference{e.frame, "object " + path + " is new"};
        // The digests differed, yet the listed objects agree, for instance because the state had
        // come together again by that listing.
        return TraceDifference{e.frame, "the frame digest differs"};
    }
    // The shared frames match, so the first extra frame of the longer trace is reported: with 5
    // expected and 3 actual frames, that is expected[3].
    if (expected.size() != actual.size())
        return TraceDifference{n < expected.size() ? expected[n].frame : actual[n].frame,
                               "the runs have " + std::to_string(expected.size()) + " and " +
                                   std::to_string(actual.size()) + " frames"};
    return std::nullopt;
}

}  // namespace pw::runner
