/*
 * Implements the script's Array: a growable table of pointers to values of any kind, which the
 * Array owns and deletes, and an optional second Array of field names that maps a name to a
 * position. Elements enter through add or Replace, and a slot may be null, so the loops test each
 * pointer before using it. Copying, printing, comparing and negating work element by element and
 * so recurse into nested Arrays.
 */
#include "script/values/CArray.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"

namespace {

constexpr char kArrayMemory[] = "Not enough memory to make an Array of %lld elements";
// Room for the text of one element in printstr.
constexpr int kElementTextSize = 500;
// printstr stops adding elements once the text is this close to the end of the buffer.
constexpr int kPrintMargin = 20;

void WrongIndex(int i) {
  ctRunTimeError(wxString::Format(wxGetTranslation("Wrong index in array [%d]"), i));
}

}  // namespace

// A deep copy: null slots stay null, so positions still match the field names, which are copied
// too.
CArray::CArray(const CArray& other) : CType(other) {
  for (int i = 0; i < other.count_; ++i) {
    const CType* e = other.elements_[i];
    add(e ? e->copy() : nullptr);
  }
  if (other.fieldNames_) fieldNames_ = static_cast<CArray*>(other.fieldNames_->copy());
}

CArray::CArray(const wxVariant& v) : CType(kTypeArray) {
  SetVariant(v);
}

CArray& CArray::operator=(const CArray& other) {
  // Copies first: the other may be this Array or one of its elements.
  std::vector<CType*> copies;
  copies.reserve(size_t(other.count_));
  for (int i = 0; i < other.count_; ++i) {
    const CType* e = other.elements_[i];
    copies.push_back(e ? e->copy() : nullptr);
  }
  clear();
  for (CType* c : copies) add(c);
  return *this;
}

CArray::~CArray() {
  clear();
  delete fieldNames_;
}

CType& CArray::operator=(const CType& other) {
  if (const CArray* array = dynamic_cast<const CArray*>(&other)) return *this = *array;
  return CType::operator=(other);
}

CType* CArray::copy() const {
  return CopyMarks(new CArray(*this));
}

void CArray::print(std::ostream& out) const {
  out << '{';
  for (int i = 0; i < count_; ++i) {
    if (i > 0) out << ',';
    if (elements_[i]) elements_[i]->print(out);
  }
  out << '}';
}

void CArray::printstr(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  std::string text = "{";
  char element[kElementTextSize];
  for (int i = 0; i < count_; ++i) {
    // With a size of 100, no element is started once the text has 80 characters. A buffer of 21
    // bytes or less has no room for elements, so a non-empty Array shows only the ellipsis.
    if (int(text.size()) >= size - kPrintMargin) {
      text += "...";
      break;
    }
    element[0] = 0;
    if (elements_[i]) elements_[i]->printstr(element, sizeof element);
    text += element;
    if (i != count_ - 1) text += ',';
  }
  text += '}';
  // A long last element may still overflow: cut it and keep the ending visible.
  if (int(text.size()) >= size && size > 4) text = text.substr(0, size_t(size) - 5) + "...}";
  // For a size of 50, the cut keeps 45 characters and adds four, which leaves the last byte for
  // the terminator.
  platform::CopyBounded(buffer, size_t(size), text.c_str());
}

// Answers only equal (0) or different (1), never an order. A null slot equals only another null
// slot, and field names play no part.
int CArray::compare(const CType& other) const {
  const CArray* array = dynamic_cast<const CArray*>(&other);
  if (!array || array->count_ != count_) return 1;
  for (int i = 0; i < count_; ++i) {
    const CType* a = elements_[i];
    const CType* b = array->elements_[i];
    if (!a || !b) {
      if (a != b) return 1;
    } else if (a->compare(*b) != 0) {
      return 1;
    }
  }
  return 0;
}

void CArray::negate() {
  for (int i = 0; i < count_; ++i)
    if (elements_[i]) elements_[i]->negate();
}

int CArray::Write(FILE* file) const {
  int written = 0;
  for (int i = 0; i < count_; ++i)
    if (elements_[i]) written += elements_[i]->Write(file);
  return written;
}

int CArray::Writeb(FILE* file, const char* format) const {
  int written = 0;
  for (int i = 0; i < count_; ++i)
    if (elements_[i]) written += elements_[i]->Writeb(file, format);
  return written;
}

// A single element is returned bare, not as a list of one. In longer Arrays a null slot becomes a
// null variant, so the later entries keep their positions.
wxVariant CArray::GetVariant() const {
  if (count_ == 0) return wxVariant();
  if (count_ == 1) return elements_[0] ? elements_[0]->GetVariant() : wxVariant();
  wxVariant list;
  list.NullList();
  for (int i = 0; i < count_; ++i)
    list.Append(elements_[i] ? elements_[i]->GetVariant() : wxVariant());
  return list;
}

void CArray::SetVariant(const wxVariant& v) {
  clear();
  SetFieldNames(nullptr);
  AddVariant(v);
}

// Nested lists are flattened: (1, (2, 3)) adds three elements. A kind not named here adds nothing.
// A char goes through signed char, so code 200 becomes -56.
void CArray::AddVariant(const wxVariant& v) {
  const wxString kind = v.GetType();
  if (kind == "bool") {
    add(new CBool(v.GetBool() ? 1 : 0));
  } else if (kind == "char") {
    add(new CLong(int32_t(static_cast<signed char>(v.GetChar().GetValue()))));
  } else if (kind == "double") {
    add(new CDouble(v.GetDouble()));
  } else if (kind == "list") {
    for (size_t i = 0; i < v.GetCount(); ++i) AddVariant(v[i]);
  } else if (kind == "long") {
    add(new CLong(int32_t(v.GetLong())));
  } else if (kind == "string" || kind == "datetime") {
    add(new CString(platform::FromWx(v.MakeString()).c_str()));
  } else if (kind == "arrstring") {
    for (const wxString& entry : v.GetArrayString())
      add(new CString(platform::FromWx(entry).c_str()));
  }
}

// What one element of reset costs at least: its slot in the table and the Nil object it points to.
const std::size_t CArray::kElementBytes = sizeof(CType*) + sizeof(CNil);

// Leaves the field names alone; callers that want them gone also call SetFieldNames(nullptr). The
// Array can be filled again at once, since add allocates a new table.
void CArray::clear() {
  for (int i = 0; i < count_; ++i) delete elements_[i];
  delete[] elements_;
  elements_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

void CArray::reset(int n) {
  clear();
  SetFieldNames(nullptr);
  if (n <= 0) return;
  // The whole table first: a count the machine cannot hold fails at once, not element by element.
  RequireMemory(size_t(n) * kElementBytes, kArrayMemory, n);
  elements_ = new (std::nothrow) CType*[size_t(n)];
  if (!elements_) ThrowOutOfMemory(kArrayMemory, n);
  // The table already has room for all n, so the adds below never reallocate it.
  capacity_ = n;
  for (int i = 0; i < n; ++i) add(new CNil);
}

// Takes ownership of v, which may be null. Capacity goes 4, 8, 16 and so on, so the fifth add
// moves the pointers to a table of eight; the elements themselves stay where they are.
void CArray::add(CType* v) {
  if (count_ == capacity_) {
    const int32_t grown = capacity_ < 4 ? 4 : capacity_ * 2;
    CType** fresh = new CType*[size_t(grown)];
    if (count_ > 0) memcpy(fresh, elements_, sizeof(CType*) * size_t(count_));
    delete[] elements_;
    elements_ = fresh;
    capacity_ = grown;
  }
  elements_[count_++] = v;
}

// A reference must refer to something, so after an error the Array itself is returned; callers
// can't take the result as proof that the element exists.
CType& CArray::operator[](int i) {
  if (i < 0 || i >= count_) {
    WrongIndex(i);
    return *this;
  }
  if (!elements_[i]) {
    ctRunTimeError(wxString::Format(wxGetTranslation("Element not defined [%d]"), i));
    return *this;
  }
  return *elements_[i];
}

CType& CArray::operator[](const char* field) {
  return (*this)[index(field)];
}

int CArray::index(const char* field) const {
  if (!field) field = "";
  if (!fieldNames_) {
    ctRunTimeError(
        wxString::Format(wxGetTranslation("No structure in array [%s]"), platform::ToWx(field)));
    return -1;
  }
  // The position of a name is the position of its element; with duplicate names the first one
  // wins.
  for (int k = 0; k < fieldNames_->count_; ++k) {
    const CString* name = dynamic_cast<const CString*>(fieldNames_->elements_[k]);
    if (name && *name == field) return k;
  }
  ctRunTimeError(wxGetTranslation("Field not found "));
  return -1;
}

// Nothing is deleted here: the caller gets the old value and must release it, after dropping any
// references into it. For an index out of range it gets v back, so releasing the result is still
// right.
CType* CArray::Replace(int i, CType* v) {
  if (i < 0 || i >= count_) return v;
  CType* old = elements_[i];
  elements_[i] = v;
  return old;
}

int CArray::remove(int i) {
  if (count_ == 0 || i < 0 || i >= count_) {
    WrongIndex(i);
    return 1;
  }
  delete elements_[i];
  // Removing index 1 of 5 moves three pointers down. Later elements change position, while the
  // field names are not shifted.
  memmove(elements_ + i, elements_ + i + 1, sizeof(CType*) * size_t(count_ - i - 1));
  --count_;
  if (count_ == 0) clear();
  return 0;
}

// Row lengths are not compared, and an Array without elements answers true.
bool CArray::IsMatrix() const {
  for (int i = 0; i < count_; ++i)
    if (!elements_[i] || elements_[i]->type() != kTypeFVector) return false;
  return true;
}

bool CArray::IsSquareMatrix() const {
  for (int i = 0; i < count_; ++i)
    if (!elements_[i] || elements_[i]->type() != kTypeFVector || elements_[i]->size() != count_)
      return false;
  return true;
}

// Rows that are not Arrays (a vector or a scalar has a size but no element values) answer false.
bool CArray::CheckSameType(int row, int& type) const {
  type = -1;
  const CArray* r = dynamic_cast<const CArray*>(At(row));
  if (!r || r->count_ <= 0 || !r->elements_[0]) return false;
  // The first element sets the type, which stays in the output even when a later element differs
  // and the answer is false.
  type = r->elements_[0]->type();
  for (int k = 0; k < r->count_; ++k)
    if (!r->elements_[k] || r->elements_[k]->type() != type) return false;
  return true;
}

// Null and empty rows are skipped, so true with type still -1 means that no element was found. The
// first element met sets the type for all rows.
bool CArray::CheckAllSameType(int& type) const {
  type = -1;
  for (int i = 0; i < count_; ++i) {
    if (!elements_[i] || elements_[i]->size() <= 0) continue;
    const CArray* r = dynamic_cast<const CArray*>(elements_[i]);
    if (!r) return false;
    for (int k = 0; k < r->count_; ++k) {
      const CType* e = r->elements_[k];
      if (!e) return false;
      if (type == -1) type = e->type();
      if (e->type() != type) return false;
    }
  }
  return true;
}

void CArray::SetFieldNames(CArray* names) {
  // Setting the same object again must do nothing, or the delete below would free the names being
  // kept. Otherwise the Array takes ownership of names, and null just drops the old ones.
  if (names == fieldNames_) return;
  delete fieldNames_;
  fieldNames_ = names;
}
