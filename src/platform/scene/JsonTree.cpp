#include "platform/scene/JsonTree.h"

#include <algorithm>
#include <limits>

#include "platform/scene/JsonReader.h"

namespace pw {

// A slot is an element of an array (no key) or a member of an object; the slots of one
// container sit side by side.
struct JsonTree::Storage {
    static constexpr uint32_t kNoKey = std::numeric_limits<uint32_t>::max();
    struct Slot {
        uint32_t key;
        uint32_t value;
    };
    std::vector<Value> values;
    std::vector<std::string> strings;
    std::vector<Slot> slots;
};

namespace {

using Type = JsonTree::Value::Type;

}  // namespace

// Builds the tree from nlohmann's events in one pass, checking the depth as it goes.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    using Storage = JsonTree::Storage;
    using Value = JsonTree::Value;

    explicit JsonTreeBuilder(Storage& s) : s_(s) {}

    bool tooDeep = false;
    std::string syntaxError;

    bool null() override { return scalar(Type::null); }
    bool boolean(bool b) override {
        Value& v = add(Type::boolean);
        v.number_.b = b;
        return true;
    }
    bool number_integer(number_integer_t n) override {
        add(Type::number_integer).number_.i = n;
        return true;
    }
    bool number_unsigned(number_unsigned_t n) override {
        add(Type::number_unsigned).number_.u = n;
        return true;
    }
    bool number_float(number_float_t d, const string_t&) override {
        add(Type::number_float).number_.d = d;
        return true;
    }
    bool string(string_t& text) override {
        const auto at = static_cast<uint32_t>(s_.strings.size());
        s_.strings.push_back(text);
        add(Type::string).begin_ = at;
        return true;
    }
    bool binary(binary_t&) override { return scalar(Type::binary); }
    bool start_object(std::size_t) override { return open(Type::object); }
    bool key(string_t& text) override {
        key_ = static_cast<uint32_t>(s_.strings.size());
        s_.strings.push_back(text);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Type::array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntaxError = e.what();
        return false;
    }

private:
    struct Open {
        uint32_t value;
        std::size_t firstChild;  // in children_
    };

    bool scalar(Type t) {
        add(t);
        return true;
    }

    // A new value, entered as the next child of the container being read.
    Value& add(Type t) {
        const auto at = static_cast<uint32_t>(s_.values.size());
        Value& v = s_.values.emplace_back();
        v.s_ = &s_;
        v.type_ = t;
        if (!open_.empty()) {
            const bool inObject = s_.values[open_.back().value].type_ == Type::object;
            children_.push_back({inObject ? key_ : Storage::kNoKey, at});
        }
        return v;
    }

    bool open(Type t) {
        if (open_.size() >= static_cast<std::size_t>(JsonReader::kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        const auto at = static_cast<uint32_t>(s_.values.size());
        add(t);
        open_.push_back({at, children_.size()});
        return true;
    }

    bool close() {
        const Open o = open_.back();
        open_.pop_back();
        auto first = children_.begin() + static_cast<std::ptrdiff_t>(o.firstChild);
        auto last = children_.end();
        if (s_.values[o.value].type_ == Type::object) {
            // Key order, and the last of repeated keys, as nlohmann's std::map keeps them.
            const auto before = [this](const Storage::Slot& a, const Storage::Slot& b) {
                return s_.strings[a.key] < s_.strings[b.key];
            };
            // An entry has a handful of keys, often already in order: an insertion sort (stable,
            // no buffer) unless there are many.
            if (last - first > 16) {
                std::stable_sort(first, last, before);
            } else {
                for (auto it = first + (first != last); it < last; ++it)
                    for (auto at = it; at != first && before(*at, *(at - 1)); --at) std::iter_swap(at, at - 1);
            }
            auto kept = first;
            for (auto it = first; it != last; ++it) {
                if (kept != first && s_.strings[(kept - 1)->key] == s_.strings[it->key])
                    *(kept - 1) = *it;
                else
                    *kept++ = *it;
            }
            last = kept;
        }
        Value& v = s_.values[o.value];
        v.begin_ = static_cast<uint32_t>(s_.slots.size());
        v.count_ = static_cast<uint32_t>(last - first);
        s_.slots.insert(s_.slots.end(), first, last);
        children_.resize(o.firstChild);
        return true;
    }

    Storage& s_;
    std::vector<Open> open_;
    std::vector<Storage::Slot> children_;  // of every container still open, innermost last
    uint32_t key_ = Storage::kNoKey;
};

JsonTree::JsonTree() = default;
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

JsonTree JsonTree::parse(std::string_view text, const std::string& file) {
    JsonReader::checkSize(text, file);
    JsonTree tree;
    tree.s_ = std::make_unique<Storage>();
    // A level file has a value for every 8 to 12 bytes and a string for every 14 to 17: room for
    // a little more, so the arrays are not copied as they grow (pages never written to cost
    // nothing).
    tree.s_->values.reserve(text.size() / 7 + 1);
    tree.s_->strings.reserve(text.size() / 12 + 1);
    tree.s_->slots.reserve(text.size() / 7 + 1);
    JsonTreeBuilder build(*tree.s_);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &build);
    } catch (const nlohmann::json::exception& e) {
        throw JsonReader::invalid(file, e.what());
    }
    if (build.tooDeep) throw JsonReader::tooDeep(file);
    if (!build.syntaxError.empty()) throw JsonReader::invalid(file, build.syntaxError);
    return tree;
}

const JsonTree::Value& JsonTree::root() const {
    return s_->values.front();
}

std::size_t JsonTree::Value::size() const {
    switch (type_) {
        case Type::null:
            return 0;
        case Type::array:
        case Type::object:
            return count_;
        default:
            return 1;
    }
}

const JsonTree::Value& JsonTree::Value::operator[](std::size_t i) const {
    return s_->values[s_->slots[begin_ + i].value];
}

const JsonTree::Value* JsonTree::Value::find(std::string_view key) const {
    if (type_ != Type::object) return nullptr;
    // Members are sorted: a binary search, cheap for the few keys an entry has.
    auto first = s_->slots.begin() + begin_, last = first + count_;
    auto it = std::lower_bound(first, last, key,
                               [this](const Storage::Slot& a, std::string_view k) { return s_->strings[a.key] < k; });
    if (it == last || s_->strings[it->key] != key) return nullptr;
    return &s_->values[it->value];
}

const JsonTree::Value& JsonTree::Value::operator[](std::string_view key) const {
    static const Value none;
    const Value* v = find(key);
    return v ? *v : none;
}

const std::string& JsonTree::Value::string() const {
    static const std::string empty;
    return type_ == Type::string ? s_->strings[begin_] : empty;
}

nlohmann::json JsonTree::Value::scalar() const {
    switch (type_) {
        case Type::boolean:
            return number_.b;
        case Type::number_integer:
            return number_.i;
        case Type::number_unsigned:
            return number_.u;
        case Type::number_float:
            return number_.d;
        case Type::string:
            return string();
        default:
            return nullptr;
    }
}

JsonTree::Member JsonTree::Value::MemberIterator::operator*() const {
    const Storage::Slot& slot = s_->slots[at_];
    return {s_->strings[slot.key], s_->values[slot.value]};
}

JsonTree::Value::Members JsonTree::Value::items() const {
    const std::size_t n = type_ == Type::object ? count_ : 0;
    return {{s_, begin_}, {s_, begin_ + n}};
}

}  // namespace pw
