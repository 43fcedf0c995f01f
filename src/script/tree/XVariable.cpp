#include "script/tree/XVariable.h"

#include <wx/intl.h>

#include <cstdint>
#include <cstring>
#include <ostream>

#include "platform/Text8.h"
#include "script/RunTimeError.h"
#include "script/values/ValuePins.h"
#include "script/values/ValueReuse.h"
#include "script/values/Values.h"
#include "script/tree/Operands.h"
#include "script/tree/Var.h"

namespace {

const char* TypeName(const CType* v) {
  return v ? v->name() : "Nil";
}

wxString Format1(const char* message, const char* text) {
  return wxString::Format(wxGetTranslation(message), platform::ToWx(text));
}

// On the recursion stack an owned value carries a mark in its lowest address bit (values are
// heap objects, at least pointer-aligned), so that the restore knows whether to own it again.
CType* Tagged(CType* v, bool owned) {
  return owned && v ? reinterpret_cast<CType*>(reinterpret_cast<uintptr_t>(v) | 1u) : v;
}
CType* Untagged(CType* v, bool& owned) {
  const uintptr_t bits = reinterpret_cast<uintptr_t>(v);
  owned = (bits & 1u) != 0;
  return reinterpret_cast<CType*>(bits & ~uintptr_t(1));
}

}  // namespace

XVariable::XVariable(Var* v) : var(v), slot(v ? &v->value : nullptr), name_(v ? v->name : nullptr) {
  nodeType = kNodeVariable;
}

XVariable::XVariable(PrintObj* container, CType** slot) : var(container), slot(slot) {
  nodeType = kNodeVariable;
}

XVariable::~XVariable() {
  if (!owns_) value = nullptr;
}

void XVariable::print(std::ostream& out) const {
  out << "VAR ";
  if (var) var->print(out);
}

int XVariable::xref(int m) {
  if (m >= 0) ref = m;
  return ref;
}

void XVariable::Push() {
  RecursionStack.Push(Tagged(value, owns_));
  value = nullptr;
  owns_ = false;
}

void XVariable::Pop() {
  if (owns_) ReleaseValue(value);
  value = Untagged(RecursionStack.Pop(), owns_);
  flags = 0;
}

void XVariable::Calculate() {
  if (!ReadPlain()) CalculateAccess();
}

void XVariable::CalculateAccess() {
  if (count == 0) {
    Borrow(slot ? *slot : nullptr);
    return;
  }
  if (count == 1 && Debug == 0 && children[0]) {
    // An assignment: the protocol of Expression::Calculate for its one child, whose value
    // nothing can release before the assignment reads it, then the assignment itself. The
    // position becomes this node's before the assignment: the source makes its own current,
    // and a leaf source (a constant or a variable read) reports nothing.
    flags = 0;
    Expression* source = children[0];
    CalculateOperand(source);
    if (source->flags) flags = source->flags;
    if (flags == 0) {
      SetPosition();
      Assign();
    } else if (parent) {
      parent->flags |= flags;
    }
    return;
  }
  Expression::Calculate();
}

void XVariable::ForgetIfInside(const CType* released) {
  if (!owns_ && value && ValueContains(released, value)) value = nullptr;
}

void XVariable::Own(CType* v) {
  if (owns_) ReleaseValue(value);
  value = v;
  owns_ = true;
}

void XVariable::Borrow(CType* v) {
  if (owns_) ReleaseValue(value);
  value = v;
  owns_ = false;
}

void XVariable::Fail(const wxString& message) {
  RunTimeError(message);
  flags = kFlagError;
}

void XVariable::Calc() {
  SetPosition();
  if (count == 0)
    Borrow(slot ? *slot : nullptr);
  else if (count == 1)
    Assign();
  else
    Element();
}

namespace {

// Before a value is released: a variable-access child that still refers into it forgets it.
void ForgetChild(Expression* child, const CType* released) {
  if (released && child && child->nodeType == kNodeVariable)
    static_cast<XVariable*>(child)->ForgetIfInside(released);
}

}  // namespace

void XVariable::Assign() {
  if (!slot) {
    flags = kFlagError;
    return;
  }
  Expression* source = children[0];
  CType* src = source ? source->value : nullptr;
  // The value assigned takes the variable's name. A node's own result (anything but a variable
  // access) is read by nobody after this assignment, so only the stored value, which carries
  // the name below, needs it: the result keeps its marks and is not renamed pass after pass.
  const bool ownResult = source && source->nodeType != kNodeVariable;
  const int srcType = src ? src->GetTypeCode() : kTypeNil;
  if (src && name_ && (!ownResult || srcType == kTypeController)) {
    const char* current = src->GetVarName();
    if (!current || !CType::SameVarName(current, name_)) src->SetVarName(name_);
  }
  const char* storedName = name_ ? name_ : src ? src->GetVarName() : nullptr;
  CType* old = *slot;
  if (srcType == kTypeController) {
    // An automation object is moved, never copied: its source gives it up.
    const bool fromElement = source->nodeType == kNodeVariable && source->count >= 2 &&
                             !static_cast<XVariable*>(source)->OwnsValue();
    if (fromElement) {
      // It stays in its Array, so the variable gets a copy instead.
      *slot = src->copy();
    } else {
      *slot = src;
      source->value = nullptr;
      if (source->nodeType == kNodeVariable && source->count == 0) {
        auto* read = static_cast<XVariable*>(source);
        if (read->slot && *read->slot == src) *read->slot = nullptr;
      }
    }
    if (old != src) ReleaseValue(old);
    Borrow(*slot);
    return;
  }
  if (const int kind = OverwriteInPlace(old, src, srcType)) {
    // The variable keeps its value object, with the marks a copy would have.
    old->TakeMarksAs(*src, storedName, CopyKeepsSaved(kind));
  } else if (srcType == kTypeString && source->nodeType == kNodeAr2) {
    // A String an operation has just made belongs to that node alone and is read by nobody
    // else: the variable takes it over instead of a copy (the node makes a new one next time).
    const char* oldName = old ? old->GetVarName() : nullptr;
    if (old && old != src && !src->GetVarName() && storedName && oldName &&
        CType::SameVarName(oldName, storedName) && !IsPinned(old))
      src->AdoptVarName(*old);  // old is released below, and nothing pinned can still read it
    else
      src->TakeMarksAs(*src, storedName, CopyKeepsSaved(kTypeString));
    *slot = src;
    source->value = nullptr;
    ForgetChild(source, old);
    ReleaseValue(old);
  } else if (!(src && src == old)) {
    // The copy is made before the old value goes, so v := v and a := a[1] copy intact values.
    CType* fresh = src ? src->copy() : new CNil();
    if (!src || ownResult)
      fresh->TakeMarksAs(src ? *src : *fresh, storedName, CopyKeepsSaved(fresh->GetTypeCode()));
    *slot = fresh;
    ForgetChild(source, old);
    ReleaseValue(old);
  }
  Borrow(*slot);
}

void XVariable::Element() {
  CType* container = ChildValue(0);
  const CType* index = ChildValue(1);
  const int indexType = index ? index->GetTypeCode() : kTypeNil;
  if (indexType != kTypeNumber && indexType != kTypeString)
    return Fail(Format1("Wrong type in array access: %s", TypeName(index)));
  const int containerType = container ? container->GetTypeCode() : kTypeNil;
  const bool byField = indexType == kTypeString;
  const int position = byField ? -1 : int32_t(*static_cast<const CLong*>(index));
  switch (containerType) {
    case kTypeArray:
      return ArrayElement(container, index);
    case kTypeString:
      if (byField)
        return Fail(Format1("%s : Wrong type in String access (must be an integer)!", "String"));
      return StringElement(container, position);
    case kTypeFVector:
      if (byField)
        return Fail(
            Format1("%s : Wrong type in Float Vector access (must be an integer) !", "FVector"));
      return FVectorElement(container, position);
    case kTypeIVector:
      if (byField)
        return Fail(
            Format1("%s : Wrong type in Int Vector access (must be an integer) !", "IVector"));
      return IVectorElement(container, position);
    default:
      return Fail(Format1("%s is not array!)", TypeName(container)));
  }
}

void XVariable::ArrayElement(CType* container, const CType* index) {
  auto* array = static_cast<CArray*>(container);
  int position = -1;
  if (index->GetTypeCode() == kTypeNumber) {
    position = int32_t(*static_cast<const CLong*>(index));
  } else {
    const char* field = static_cast<const char*>(*static_cast<const CString*>(index));
    position = field ? array->index(field) : -1;
  }
  if (position < 0 || position >= array->size())
    return Fail(Format1("%s : out of array!", "Array"));
  CType* element = array->At(position);
  if (count >= 3) {
    const CType* src = ChildValue(2);
    if (!AssignInPlace(element, src)) {
      // Copied before the old element goes: an Array assigned into its own element is intact.
      CType* fresh = src ? src->copy() : new CNil();
      CType* old = array->Replace(position, fresh);
      ForgetChild(children[2], old);
      ReleaseValue(old);
      element = fresh;
    }
  }
  Borrow(element);
}

void XVariable::StringElement(CType* container, int position) {
  auto* text = static_cast<CString*>(container);
  const char* chars = static_cast<const char*>(*text);
  const int length = chars ? int(strnlen(chars, size_t(text->Length()))) : 0;
  if (position < 0 || position >= length)
    return Fail(wxString::Format(wxGetTranslation("%s[%d] : out of String !"), "String", position));
  const char before[2] = {chars[position], 0};
  if (count >= 3) {
    const CType* src = ChildValue(2);
    char replacement = 0;
    if (src && src->GetTypeCode() == kTypeString) {
      const char* s = static_cast<const char*>(*static_cast<const CString*>(src));
      replacement = s ? s[0] : 0;
    } else if (src) {
      replacement = char(TruncToInt32(src->value()));
    }
    if (replacement != 0) (*text)[position] = replacement;
  }
  if (owns_ && value && value->GetTypeCode() == kTypeString)
    *static_cast<CString*>(value) = before;
  else
    Own(new CString(before));
}

void XVariable::FVectorElement(CType* container, int position) {
  auto* vector = static_cast<CFVector*>(container);
  if (position < 0 || position >= vector->Length())
    return Fail(
        wxString::Format(wxGetTranslation("%s[%d] : out of FVector !"), "FVector", position));
  double& element = vector->Elements()[position];
  const double before = element;
  if (count >= 3) {
    const CType* src = ChildValue(2);
    element = src ? src->value() : 0.0;
  }
  if (owns_ && value && value->GetTypeCode() == kTypeReal)
    *static_cast<CDouble*>(value) = before;
  else
    Own(new CDouble(before));
}

void XVariable::IVectorElement(CType* container, int position) {
  auto* vector = static_cast<CIVector*>(container);
  if (position < 0 || position >= vector->Length())
    return Fail(
        wxString::Format(wxGetTranslation("%s[%d] : out of IVector !"), "IVector", position));
  int32_t& element = vector->Elements()[position];
  const int32_t before = element;
  if (count >= 3) {
    const CType* src = ChildValue(2);
    element = src ? TruncToInt32(src->value()) : 0;
  }
  if (owns_ && value && value->GetTypeCode() == kTypeNumber)
    *static_cast<CLong*>(value) = before;
  else
    Own(new CLong(before));
}
