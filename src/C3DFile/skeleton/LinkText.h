// A stick-structure text built link by link ("1-2,3-4-5,7") within a fixed number of
// characters: a link that does not fit is refused whole, and so is every later one, so the
// text always holds a prefix of whole links.
#pragma once
#include <string>

class TLinkText {
 public:
  explicit TLinkText(size_t limit) : limit_(limit) {}

  // Appends link and a ",".
  void Add(const std::string& link) {
    if (full_ || text_.size() + link.size() + 1 > limit_) {
      full_ = true;
      return;
    }
    text_ += link;
    text_ += ',';
  }
  bool Empty() const { return text_.empty(); }
  // The links without the trailing ",".
  std::string Text() const { return text_.empty() ? text_ : text_.substr(0, text_.size() - 1); }

 private:
  size_t limit_;
  std::string text_;
  bool full_ = false;
};
