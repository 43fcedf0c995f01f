/*
 * Loads an XML file into a wxWidgets document tree and hands out light handles onto its elements.
 * OpenFileWithTag reads the bytes, parses them and finds the starting element; from there the
 * handle methods walk wx's linked lists of children and attributes. A handle pairs a raw node
 * pointer with a share of the document, because the nodes belong to the document and die with it.
 * A miss gives an empty handle or an empty string, so lookups can be chained without a check at
 * each step.
 */
#include "C3DFile/skeleton/XmlAdapter.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

namespace {

// Follows index links along the attribute list. With two attributes, index 2 runs off the end and
// gives null, as a negative index does.
wxXmlAttribute* AttributeAt(const wxXmlNode* node, int index) {
  if (!node || index < 0) return nullptr;
  wxXmlAttribute* attribute = node->GetAttributes();
  for (; attribute && index > 0; --index) attribute = attribute->GetNext();
  return attribute;
}

// The first element named tag in document order, node itself included. Iterative, so that a
// deeply nested hostile document cannot exhaust the stack.
wxXmlNode* FindElement(wxXmlNode* node, const std::string& tag) {
  while (node) {
    if (node->GetType() == wxXML_ELEMENT_NODE &&
        platform::EqualNoCase(platform::FromWx(node->GetName()), tag))
      return node;
    // Children come before siblings. At a leaf the walk climbs to the nearest node that has a next
    // sibling: in a(b(c), d) it goes from c up to b and on to d. Climbing past the top leaves node
    // null, which ends the search.
    if (node->GetChildren()) {
      node = node->GetChildren();
      continue;
    }
    while (node && !node->GetNext()) node = node->GetParent();
    if (node) node = node->GetNext();
  }
  return nullptr;
}

}  // namespace

XmlElement XmlElement::OpenFileWithTag(const char* path, const char* tag, bool* ok,
                                       std::string* diagnostic) {
  // Cleared first, so that every failing return below reports false without setting it again.
  if (ok) *ok = false;
  auto fail = [&](const std::string& why) {
    if (diagnostic) *diagnostic = why;
    return XmlElement();
  };
  std::string bytes;
  if (!path || !platform::ReadWholeFile(path, bytes)) return fail("cannot open the file");
  auto document = std::make_shared<wxXmlDocument>();
  {
    wxLogNull quiet;  // the parser's own complaints would go to the application log
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!document->Load(stream) || !document->GetRoot()) return fail("not well-formed XML");
  }
  wxXmlNode* found = FindElement(document->GetRoot(), tag ? tag : "");
  if (!found) return fail(std::string("no element ") + (tag ? tag : ""));
  if (ok) *ok = true;
  if (diagnostic) diagnostic->clear();
  return XmlElement(document, found);
}

std::string XmlElement::Name() const {
  return node_ ? platform::FromWx(node_->GetName()) : "";
}

// Text and comment nodes sit in the same list and are skipped, so text followed by two elements
// counts 2.
int XmlElement::ChildCount() const {
  int n = 0;
  for (wxXmlNode* child = node_ ? node_->GetChildren() : nullptr; child; child = child->GetNext())
    n += child->GetType() == wxXML_ELEMENT_NODE;
  return n;
}

XmlElement XmlElement::Child(int index) const {
  if (index < 0) return XmlElement();
  // The index is counted down only at elements, since the type test comes first: Child(1) over
  // text, b, c passes b with 1 and returns c at 0.
  for (wxXmlNode* child = node_ ? node_->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && index-- == 0) return XmlElement(document_, child);
  return XmlElement();
}

// Looks at direct children only, unlike FindElement, which searches the whole subtree.
XmlElement XmlElement::ChildNamed(const char* name) const {
  const std::string wanted = name ? name : "";
  for (wxXmlNode* child = node_ ? node_->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE &&
        platform::EqualNoCase(platform::FromWx(child->GetName()), wanted))
      return XmlElement(document_, child);
  return XmlElement();
}

// One pass over the list, where calling Child for each index would start from the first child
// every time.
std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> children;
  for (wxXmlNode* child = node_ ? node_->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) children.push_back(XmlElement(document_, child));
  return children;
}

int XmlElement::AttributeCount() const {
  int n = 0;
  for (wxXmlAttribute* a = node_ ? node_->GetAttributes() : nullptr; a; a = a->GetNext()) ++n;
  return n;
}

std::string XmlElement::AttributeName(int index) const {
  const wxXmlAttribute* attribute = AttributeAt(node_, index);
  return attribute ? platform::FromWx(attribute->GetName()) : "";
}

std::string XmlElement::AttributeValue(int index) const {
  const wxXmlAttribute* attribute = AttributeAt(node_, index);
  return attribute ? platform::FromWx(attribute->GetValue()) : "";
}
