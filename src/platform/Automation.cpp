/*
 * Holds the process-wide choice of automation back-end and carries server objects inside
 * wxVariants. MakeObjectVariant wraps a shared object and ObjectOfVariant takes it out again, both
 * sharing ownership.
 */
#include "platform/Automation.h"

namespace platform {

namespace {

// Linux has no automation service: no identifier ever binds.
class NoAutomation : public AutomationBackend {
 public:
  std::unique_ptr<AutomationObject> GetInstance(const wxString&) override { return nullptr; }
  std::unique_ptr<AutomationObject> CreateInstance(const wxString&) override { return nullptr; }
};

// Not owned: a back-end set here must outlive its use, or be replaced by null first.
AutomationBackend* chosen = nullptr;

class ObjectVariantData : public wxVariantData {
 public:
  explicit ObjectVariantData(std::shared_ptr<AutomationObject> object)
      : object_(std::move(object)) {}

  // Equality is identity: two variants match only when they share the same object.
  bool Eq(wxVariantData& other) const override {
    auto* same = dynamic_cast<ObjectVariantData*>(&other);
    return same && same->object_ == object_;
  }
  wxString GetType() const override { return kObjectVariantType; }
  // The clone shares the object rather than copying it.
  wxVariantData* Clone() const override { return new ObjectVariantData(object_); }
  const std::shared_ptr<AutomationObject>& Object() const { return object_; }

 private:
  std::shared_ptr<AutomationObject> object_;
};

}  // namespace

const char* const kObjectVariantType = "object";

AutomationBackend& GetAutomationBackend() {
  static NoAutomation none;
  return chosen ? *chosen : none;
}

void SetAutomationBackend(AutomationBackend* backend) {
  chosen = backend;
}

wxVariant MakeObjectVariant(std::shared_ptr<AutomationObject> object) {
  // No object gives the null variant, which ObjectOfVariant turns back into null.
  if (!object) return wxVariant();
  return wxVariant(new ObjectVariantData(std::move(object)));
}

std::shared_ptr<AutomationObject> ObjectOfVariant(const wxVariant& v) {
  // The cast yields null both for a variant without data and for one of another kind.
  auto* data = dynamic_cast<ObjectVariantData*>(v.GetData());
  return data ? data->Object() : nullptr;
}

}  // namespace platform
