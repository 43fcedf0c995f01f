// Construction, clearing, rates and the shape of a trial.
#include "C3DFile/C3DData.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

#include "platform/TextCase.h"

namespace {

// The event and context arrays are new[] blocks kept with their element count.
template <typename T>
void FreeCountedArray(T*& array, int& count) {
  // The pointer and its count come by reference and are reset together, so a second call finds
  // null, which delete[] accepts, and no loop runs on a stale count.
  delete[] array;
  array = nullptr;
  count = 0;
}

}  // namespace

TC3DReaderState c3dReaderState;

TC3DData::TC3DData() {
  // Clear leaves analogType alone and the header gives it no initial value, so it is filled here;
  // -1 is also what GetAnalogType answers for a channel out of range.
  for (int c = 0; c < kMaxChannels; ++c) analogType[c] = -1;
  // Relies on the header's null initial values: the owned pointers are already null, so the
  // deletes in Clear do nothing on a new trial.
  Clear();
}

TC3DData::~TC3DData() {
  TC3DData::Clear();
}

// dimension, processor, integerData, invalidValue, analogType, the plates' type, corners,
// origin and channels, plateCount, modified and moviesModified describe how the trial is laid
// out or edited rather than what a file held: they survive.
void TC3DData::Clear() {
  for (char** text : {&name, &dfnPreScript, &dfnModel, &dfnJoint, &dfnIn3, &dfnPostScript, &path})
    owned_text::FreeText(*text);
  delete points;
  points = nullptr;
  delete analog;
  analog = nullptr;
  // Goes through all kMaxPlates records, not just plateCount or the type-4 ones, since a matrix
  // may sit in a record of another type.
  for (TForcePlate& plate : plates) {
    delete[] plate.calMatrix;
    plate.calMatrix = nullptr;
    plate.calRows = plate.calCols = 0;
    plate.calIndex = -1;
  }
  for (TC3DGroup* group : groups) delete group;
  groups.clear();
  groupCount = 0;
  // The list holds the addresses of the fields, so that each field itself becomes null. A new
  // owned label list needs an entry here, or it leaks and its pointer outlives the clear.
  for (TLabelList** list : {&events,
                            &analogLabels,
                            &analogDescriptions,
                            &analogUnits,
                            &pointLabels,
                            &pointDescriptions,
                            &pointUnits,
                            &writtenGroups,
                            &subjectNames,
                            &scalars,
                            &angles,
                            &forces,
                            &moments,
                            &powers,
                            &reactions,
                            &contextLabels,
                            &contextDescriptions,
                            &extEvents,
                            &extEventDescriptions,
                            &extEventContexts,
                            &extEventSubjects}) {
    delete *list;
    *list = nullptr;
  }
  FreeCountedArray(contextIconIds, contextIconIdCount);
  FreeCountedArray(contextColours, contextColourCount);
  FreeCountedArray(eventTimes, eventTimeCount);
  FreeCountedArray(eventIconIds, eventIconIdCount);
  FreeCountedArray(eventGenericFlags, eventGenericFlagCount);

  errorText[0] = 0;
  loadMessage.clear();
  xScreen[0] = yScreen[0] = 0;
  for (int m = 0; m < kMaxMovies; ++m) {
    movieIds[m][0] = 0;
    movieDelays[m] = 0.0f;
  }
  movieCount = 0;
  pointScale = 1.0f;
  // Neutral values: with offset 0 and scale 1, (raw - offset) * scale gives the raw sample back.
  for (int c = 0; c < kMaxChannels; ++c) {
    analogScale[c] = 1.0f;
    analogGain[c] = 1.0f;
    analogOffset[c] = 0.0f;
  }
  analogUsed = 0;
  computedCount = 0;
  zeroStart = zeroEnd = 0;
  headerPointCount = 0;
  standInPoint = false;
  standInLabels.clear();
  fileFirstFrame = -1;
  residualScale = 0.0f;
  residualsMarkGaps = false;
  labelRangeKey = labelRangeBlock = 0;
  outsideEvents.clear();
  headerEventTimes.clear();
  fileEvents.clear();
  fileEventTimes = -1;
  pointRate = analogRate = 0.0f;
  labelWidth = 32;
  descriptionWidth = 64;
  unitWidth = 32;
  scalarWidth = 32;
  subjectNameWidth = 32;
  usesPrefixes = false;
  subjectsUsed = 0;
  analogBits = 12;
  analogSigned = true;
  firstFrame = lastFrame = 0;
  // This state is shared, so clearing or destroying any trial resets it, even during another
  // trial's read.
  c3dReaderState = TC3DReaderState();
}

void TC3DData::SetErrorText(const char* text) {
  platform::CopyBounded(errorText, sizeof errorText, text);
}

std::string TC3DData::ErrorMessage() const {
  const size_t kept = strlen(errorText);
  // Example: errorText holds the first 199 characters of a 450-character loadMessage, so the whole
  // message is returned. Once errorText is set to something else the start no longer matches, and
  // errorText wins. The test on kept matters because an empty errorText would match the start of
  // any leftover message.
  if (kept && loadMessage.size() > kept && loadMessage.compare(0, kept, errorText) == 0)
    return loadMessage;
  return errorText;
}

void TC3DData::WarnFileEndsEarly(long long kept, long long announced, const char* what) {
  snprintf(errorText, sizeof errorText, "The file ends early: %lld of %lld %s kept", kept,
           announced, what);
}

void TC3DData::SetPointRate(float rate) {
  // Zero, negative and NaN rates are ignored and the earlier rate stays; Clear is what sets it
  // back to 0.
  if (rate > 0) pointRate = rate;
}

float TC3DData::GetPointPeriod() {
  return pointRate > 0 ? 1000.0f / pointRate : 0.0f;
}

// A negative rate is kept as given: some readers store it to mark a rate they could not read.
void TC3DData::SetAnalogRate(float rate) {
  if (rate != 0) analogRate = rate;
}

float TC3DData::GetAnalogPeriod() {
  // A rate of 200 per second gives 5 ms; an unset or negative rate gives 0 instead of a negative
  // period.
  return analogRate > 0 ? 1000.0f / analogRate : 0.0f;
}

int TC3DData::GetAnalogType(int channel) {
  return (channel >= 0 && channel < kMaxChannels) ? analogType[channel] : -1;
}

float TC3DData::GetAnalogRatio() {
  // 1000 samples per second over 100 frames per second gives 10 samples per frame; 1 stands in
  // while either rate is unset.
  return (analogRate != 0 && pointRate != 0) ? analogRate / pointRate : 1.0f;
}

int TC3DData::GetNumPoints() {
  return GetPointCount();
}

int TC3DData::GetPointCount() {
  // 12 rows at dimension 4 make 3 points. Changing dimension without rebuilding the matrix changes
  // this count.
  return (points && dimension > 0) ? points->rows / dimension : 0;
}

int TC3DData::GetFrameCount() {
  return points ? points->cols : 0;
}

int TC3DData::GetPointRowCount() {
  return points ? points->rows : 0;
}

int TC3DData::GetChannelCount() {
  return analog ? analog->rows : 0;
}

int TC3DData::GetPlateCount() {
  // plateCount survives Clear, so plates kept from before are reported only once there is analog
  // data.
  return analog ? plateCount : 0;
}

int TC3DData::GetSubjectCount() {
  return subjectsUsed < 0 ? -subjectsUsed : subjectsUsed;
}

void TC3DData::SetName(const char* text) {
  // Copied before the old name is freed, so that text may point into the current name.
  char* copy = owned_text::NewText(text, 32);
  owned_text::FreeText(name);
  name = copy;
}

namespace {

void CopyOut(char* out, const char* text) {
  // The caller's buffer must hold kTextSize characters; a null buffer is skipped and a missing
  // text comes out empty.
  if (out) platform::CopyBounded(out, TC3DData::kTextSize, text ? text : "");
}

}  // namespace

void TC3DData::GetDfnModel(char* out) {
  CopyOut(out, dfnModel);
}
void TC3DData::GetDfnIn3(char* out) {
  CopyOut(out, dfnIn3);
}
void TC3DData::GetDfnJoint(char* out) {
  CopyOut(out, dfnJoint);
}
// Like the two setters below, this does not set the modified flag; a caller whose edit should
// count calls SetModified.
void TC3DData::SetDfnModel(const char* text) {
  owned_text::ReplaceText(dfnModel, text);
}
void TC3DData::SetDfnIn3(const char* text) {
  owned_text::ReplaceText(dfnIn3, text);
}
void TC3DData::SetDfnJoint(const char* text) {
  owned_text::ReplaceText(dfnJoint, text);
}
