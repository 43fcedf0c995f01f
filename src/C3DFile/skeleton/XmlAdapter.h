// A small read-only view of an XML document: element handles that share the parsed document
// (it is released with the last handle), children and attributes by index, children by name.
// The skeleton reader needs nothing more. Names and values are UTF-8 texts; element names
// given to ChildNamed are compared ignoring ASCII case.
#pragma once
#include <memory>
#include <string>
#include <vector>

class wxXmlDocument;
class wxXmlNode;

class XmlElement {
 public:
  XmlElement() = default;  // the empty handle: no name, no children, no attributes

  // Parses the file and returns its first element named tag (ASCII case ignored), searched in
  // document order. ok is true when the document parsed and the element was found; diagnostic
  // (when given) then reads "", else a one-line reason.
  static XmlElement OpenFileWithTag(const char* path, const char* tag, bool* ok,
                                    std::string* diagnostic);

  bool IsEmpty() const { return node_ == nullptr; }
  std::string Name() const;
  int ChildCount() const;             // child elements only
  XmlElement Child(int index) const;  // in document order; empty outside 0..ChildCount()-1
  XmlElement ChildNamed(const char* name) const;  // the first match; empty when none
  std::vector<XmlElement> Children() const;       // the child elements in document order
  int AttributeCount() const;
  std::string AttributeName(int index) const;   // "" outside the range
  std::string AttributeValue(int index) const;  // "" outside the range

 private:
  XmlElement(std::shared_ptr<wxXmlDocument> document, wxXmlNode* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<wxXmlDocument> document_;
  wxXmlNode* node_ = nullptr;
};
