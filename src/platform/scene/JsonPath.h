#pragma once
// A JSON pointer ("/objects/2/fields/speed") that is written out only when a message needs
// it. Planning a level passes a path to every value it reads and almost never prints one, so a
// step only refers to its parent. A path must not outlive the path it was made from: make
// one step at a time, into a local or an argument.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

class JsonPath {
public:
    // A whole pointer, such as "" (the document) or "/objects"; the text must outlive the path.
    // Implicit, so that a literal or a stored string can be passed where a path is wanted.
    JsonPath(const char* text) : text_(text) {}
    JsonPath(const std::string& text) : text_(text) {}

    JsonPath operator/(std::string_view key) const { return JsonPath(this, key, 0, Kind::Key); }
    JsonPath operator/(const char* key) const { return *this / std::string_view(key); }
    JsonPath operator/(std::size_t index) const { return JsonPath(this, {}, index, Kind::Index); }

    std::string str() const;

private:
    enum class Kind : uint8_t { Text, Key, Index };
    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index, Kind kind)
        : parent_(parent), text_(key), index_(index), kind_(kind) {}
    void appendTo(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view text_;  // the whole pointer, or the key of one step
    std::size_t index_ = 0;
    Kind kind_ = Kind::Text;
};

}  // namespace pw
