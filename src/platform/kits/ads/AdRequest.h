#pragma once
// An ad request as the mobile-ads plugin takes it. The game only ever builds an empty one;
// the keywords are there so the record shows what a request carried.
#include <string>
#include <vector>

namespace pw {

class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(std::string keyword) {
            keywords_.push_back(std::move(keyword));
            return *this;
        }
        AdRequest build() const { return AdRequest(keywords_); }

    private:
        std::vector<std::string> keywords_;
    };

    const std::vector<std::string>& keywords() const { return keywords_; }
    bool empty() const { return keywords_.empty(); }

private:
    explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
    std::vector<std::string> keywords_;
};

}  // namespace pw
