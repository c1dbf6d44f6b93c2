#pragma once
// A scene or template file parsed into one compact, read-only tree. The planner reads every
// value of a level once; nlohmann's own tree spends more time allocating and freeing its nodes
// than the planner spends reading them, so scene files are parsed (with nlohmann's lexer, so
// the grammar and the syntax errors are the same) into flat arrays that go in a few blocks.
//
// Members of an object are kept sorted by key, a repeated key keeping its last value, as in
// nlohmann::json: the planner meets them in the same order either way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class JsonTreeBuilder;

class JsonTree {
public:
    struct Storage;

    class Value;
    struct Member {
        const std::string& key;
        const Value& value;
    };

    class Value {
    public:
        using Type = nlohmann::json::value_t;

        Type type() const { return type_; }
        bool is_null() const { return type_ == Type::null; }
        bool is_boolean() const { return type_ == Type::boolean; }
        bool is_string() const { return type_ == Type::string; }
        bool is_array() const { return type_ == Type::array; }
        bool is_object() const { return type_ == Type::object; }
        bool is_number() const { return is_number_integer() || type_ == Type::number_float; }
        bool is_number_integer() const { return type_ == Type::number_integer || type_ == Type::number_unsigned; }
        bool is_number_unsigned() const { return type_ == Type::number_unsigned; }
        bool is_number_float() const { return type_ == Type::number_float; }

        // Elements of an array, members of an object; 0 for null, 1 for any other value.
        std::size_t size() const;
        // The i-th element of an array (i < size()).
        const Value& operator[](std::size_t i) const;
        // A member of an object, or nullptr.
        const Value* find(std::string_view key) const;
        bool contains(std::string_view key) const { return find(key) != nullptr; }
        // A member that contains() has found; a null value otherwise.
        const Value& operator[](std::string_view key) const;
        const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

        bool boolean() const { return number_.b; }
        const std::string& string() const;
        // Any number as the given arithmetic type, as nlohmann's get<T>() converts it.
        template <class T>
        T number() const {
            switch (type_) {
                case Type::number_integer:
                    return static_cast<T>(number_.i);
                case Type::number_unsigned:
                    return static_cast<T>(number_.u);
                case Type::number_float:
                    return static_cast<T>(number_.d);
                case Type::boolean:
                    return static_cast<T>(number_.b);
                default:
                    return T{};
            }
        }
        // A scalar as nlohmann::json (for printing it in a message); containers come back empty.
        nlohmann::json scalar() const;

        class MemberIterator {
        public:
            MemberIterator(const Storage* s, std::size_t at) : s_(s), at_(at) {}
            Member operator*() const;
            MemberIterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator!=(const MemberIterator& o) const { return at_ != o.at_; }

        private:
            const Storage* s_;
            std::size_t at_;
        };
        struct Members {
            MemberIterator b, e;
            MemberIterator begin() const { return b; }
            MemberIterator end() const { return e; }
        };
        // The members of an object in key order (none for any other value).
        Members items() const;

    private:
        friend class JsonTree;
        friend class JsonTreeBuilder;
        const Storage* s_ = nullptr;
        Type type_ = Type::null;
        uint32_t begin_ = 0;  // first slot of an array or object; the string of a string
        uint32_t count_ = 0;
        union {
            bool b;
            int64_t i;
            uint64_t u;
            double d;
        } number_{};
    };

    // Throws SceneLoadError naming file, with line and column for syntax errors, as
    // JsonReader::parse does; with the same size and depth bounds.
    static JsonTree parse(std::string_view text, const std::string& file);

    const Value& root() const;

    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;
    ~JsonTree();

private:
    JsonTree();
    std::unique_ptr<Storage> s_;
};

}  // namespace pw
