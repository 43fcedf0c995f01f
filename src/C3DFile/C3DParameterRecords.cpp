#include "C3DFile/C3DParameterRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"

namespace c3d {

namespace {

// Of two readings of a record, the one from which more records follow wins; where as many
// follow, the one that skips fewer bytes (a link one bit too long, by 256, still leads to
// records: the ones it passes over are the file's too).
bool Beats(int follow, size_t next, int otherFollow, size_t otherNext) {
  return follow > otherFollow || (follow > 0 && follow == otherFollow && next <= otherNext);
}

// A character of the names writers give: letters, digits and the underscore.
bool IsNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Group numbers taken as declared besides those read, one a byte (the last eight): whether id
// is among them.
bool AmongGroups(uint64_t groups, int id) {
  for (; groups; groups >>= 8)
    if (int(groups & 0xFF) == id) return true;
  return false;
}

}  // namespace

size_t C3DRecord::ElementCount() const {
  size_t n = 1;
  for (int i = 0; i < dimCount; ++i) n *= dims[i];
  return n;
}

bool C3DRecordReader::Parse(size_t at, size_t nameLength, Layout& l) const {
  l = Layout();
  if (at >= size_ || size_ - at < 2 + nameLength + 2) return false;
  l.group = int8_t(buffer_[at + 1]) < 0;
  l.linkField = at + 2 + nameLength;
  l.distance = DecodeU16(buffer_ + l.linkField, processor_);
  size_t q = l.linkField + 2;
  if (l.group) {
    l.descAt = q;
    l.fieldsFit = q < size_ && buffer_[q] < size_ - q;
    if (l.fieldsFit) l.fieldsEnd = q + 1 + buffer_[q];
    return true;
  }
  if (size_ - q < 2) return true;
  l.type = int8_t(buffer_[q]);
  const int dimCount = buffer_[q + 1];
  q += 2;
  if (size_ - q < size_t(dimCount)) return true;
  l.dimCount = dimCount;
  // In 64 bits: seven dimensions of 255 and a type of 128 stay far below its limit.
  unsigned long long bytes = unsigned(std::abs(l.type));
  for (int i = 0; i < dimCount; ++i) bytes *= i < kMaxDimensions ? buffer_[q + size_t(i)] : 1;
  q += size_t(dimCount);
  l.dataAt = q;
  if (bytes > size_ - q) return true;
  l.dataFits = true;
  l.dataEnd = q + size_t(bytes);
  l.descAt = l.dataEnd;
  l.fieldsFit = l.dataEnd < size_ && buffer_[l.dataEnd] < size_ - l.dataEnd;
  if (l.fieldsFit) l.fieldsEnd = l.dataEnd + 1 + buffer_[l.dataEnd];
  return true;
}

bool C3DRecordReader::Sound(const Layout& l) const {
  if (l.group) return true;
  return (l.type == -1 || l.type == 1 || l.type == 2 || l.type == 4) &&
         l.dimCount <= kMaxDimensions;
}

int C3DRecordReader::Chain(size_t at, int depth, bool strict, uint64_t newGroups) const {
  if (depth <= 0) return 0;
  if (at == size_) return 1;
  const int plausible = Plausibility(at);
  if (plausible == 1) return 1;
  if (plausible == 0) return 0;
  Layout l;
  if (!Parse(at, size_t(std::abs(int8_t(buffer_[at]))), l)) return 0;
  if (l.distance == 0 && l.group) return 1;  // a group that marks itself the last record
  const bool linkUsable = LinkUsable(l);
  if (strict) {
    // Only records whose fields end at their links (or whose link of 0 leaves the fields to
    // decide), with a type and dimension count of the format, count: text or numbers seldom
    // look like one. A parameter must belong to a group declared before it or in the records
    // walked, or have a group number below the printable characters (some files hold
    // parameters of groups they never declare): the bytes of a record read one byte late look
    // like a record of a group numbered by a character of its name.
    // A parameter whose values end at its link counts too, read by its link: some writers
    // leave out the description-length byte, and its place is the next record's first byte.
    // So does a last record whose link points past the section (some writers count it from
    // elsewhere), where its fields end at the end of the section.
    const bool bare = !l.group && l.dataFits && linkUsable && l.dataEnd == l.linked();
    const bool last = !linkUsable && l.distance != 0 && l.fieldsFit &&
                      (l.fieldsEnd == size_ || Plausibility(l.fieldsEnd) == 1);
    const bool agree =
        Sound(l) && (bare || (l.fieldsFit && ((linkUsable && l.fieldsEnd == l.linked()) ||
                                              (l.distance == 0 && !l.group) || last)));
    const int id = std::abs(int8_t(buffer_[at + 1]));
    const bool known = l.group || declared_[id] || id < 0x20 || AmongGroups(newGroups, id);
    if (!agree || !known) return 0;
    return 1 + Chain(bare ? l.linked() : l.fieldsEnd, depth - 1, true,
                     l.group ? newGroups << 8 | uint64_t(id) : newGroups);
  }
  int best = 0;
  if (linkUsable) best = Chain(l.linked(), depth - 1, false, newGroups);
  if (l.fieldsFit && (!linkUsable || l.fieldsEnd != l.linked()))
    best = std::max(best, Chain(l.fieldsEnd, depth - 1, false, newGroups));
  return 1 + best;
}

size_t C3DRecordReader::Resync(size_t from) {
  for (size_t at = from; at < size_ && searchBudget_ > 0; ++at, --searchBudget_)
    if (Plausibility(at) == 2 && Chain(at, 4, true, 0) >= 4) return at;
  return 0;
}

bool C3DRecordReader::EndsAtTheZeros(const Layout& k) const {
  if (k.fieldsEnd != size_ && Plausibility(k.fieldsEnd) != 1) return false;
  const size_t lastByte = k.fieldsEnd - 1 == k.descAt ? k.dataEnd - 1 : k.fieldsEnd - 1;
  return lastByte >= k.dataAt && buffer_[lastByte] != 0;
}

size_t C3DRecordReader::ResyncAfterZero(size_t from) {
  if (const size_t next = Resync(from)) return next;
  // Near the section's end fewer records follow: one of a group read before (or a group), whose
  // fields end at its link and lead to records or to the end, will do. Bytes of an older
  // section left after the end seldom pass: their records are of groups this one lacks, or
  // disagree with their links.
  for (size_t at = from; at < size_ && searchBudget_ > 0; ++at, --searchBudget_) {
    if (Plausibility(at) != 2) continue;
    const int id = int8_t(buffer_[at + 1]);
    if ((id < 0 || declared_[id]) && Chain(at, 4, true, 0) >= 2) return at;
  }
  return 0;
}

void C3DRecordReader::Fill(size_t at, size_t nameLength, const Layout& l, bool byLink,
                           C3DRecord& out) const {
  const int id = int8_t(buffer_[at + 1]);
  out.name.assign(reinterpret_cast<const char*>(buffer_ + at + 2), nameLength);
  for (const unsigned char c : out.name) out.nameDamaged |= c < 0x20 || c > 0x7E;
  out.locked = int8_t(buffer_[at]) < 0;
  out.isGroup = l.group;
  out.groupId = std::abs(id);
  // The description where it lies whole before the end of the record as read.
  if (l.fieldsFit && (!byLink || l.fieldsEnd <= l.linked()))
    out.description.assign(reinterpret_cast<const char*>(buffer_ + l.descAt + 1),
                           l.fieldsEnd - l.descAt - 1);
  if (l.group) return;
  out.type = l.type;
  out.dimCount = std::min(l.dimCount, kMaxDimensions);
  // Dimensions beyond the seventh are read over but count as 1 (the format has at most 7).
  memcpy(out.dims, buffer_ + l.dataAt - size_t(l.dimCount), size_t(out.dimCount));
  if (l.dataFits) {
    out.dataSize = l.dataEnd - l.dataAt;
    if (out.dataSize) out.data = buffer_ + l.dataAt;
  }
}

C3DRecordReader::Status C3DRecordReader::Next(C3DRecord& out) {
  const Status status = NextRecord(out);
  if (status == Status::Record && out.isGroup && !out.damaged) declared_[out.groupId & 0xFF] = true;
  return status;
}

C3DRecordReader::Status C3DRecordReader::NextRecord(C3DRecord& out) {
  out = C3DRecord();
  if (ended_) return Status::End;
  if (pos_ >= size_) return Status::Truncated;
  const size_t start = pos_;
  const int length = int8_t(buffer_[start]);
  if (length == 0) {
    // The end of the section, unless records go on from here: a name length damaged to 0.
    // Zeros up to the end of a block end the section, unless the preamble counts blocks after
    // that one and records follow in them (a record's header cleared at a block's end).
    const size_t blockEnd = (start / kBlockSize + 1) * kBlockSize;
    const bool zerosToBlockEnd = Plausibility(start) == 1;
    if (zerosToBlockEnd && blockEnd >= std::min(size_, size_t(buffer_[2]) * kBlockSize)) {
      pos_ = start + 1;
      return Status::End;
    }
    if (!zerosToBlockEnd && ReadZeroLength(start, out)) return Status::Record;
    // Its name length (and its group number, perhaps) damaged so that it cannot be read: where
    // records follow further on, the zero is no end, and what lies before them is given up.
    const size_t next = ResyncAfterZero(zerosToBlockEnd ? blockEnd : start + 1);
    if (next == 0) {
      pos_ = start + 1;
      return Status::End;
    }
    out.damaged = out.falseEnd = true;
    out.groupId = std::abs(int8_t(buffer_[start + 1]));
    out.isGroup = int8_t(buffer_[start + 1]) < 0;
    out.skipped = next - start;
    out.passedOver = RecordsIn(start + 2, next, uint64_t(out.isGroup ? out.groupId : 0));
    pos_ = next;
    return Status::Record;
  }
  const size_t nameLength = size_t(std::abs(length));
  Layout l;
  if (!Parse(start, nameLength, l)) {
    // Its name or its link runs past the section: nothing after it can be read.
    const size_t named = std::min(nameLength, size_ - std::min(size_, start + 2));
    out.name.assign(reinterpret_cast<const char*>(buffer_ + std::min(size_, start + 2)), named);
    out.isGroup = start + 1 < size_ && int8_t(buffer_[start + 1]) < 0;
    if (start + 1 < size_) out.groupId = std::abs(int8_t(buffer_[start + 1]));
    out.damaged = out.runsPast = true;
    out.skipped = size_ - start;
    ended_ = true;
    return Status::Truncated;
  }
  const bool linkUsable = LinkUsable(l);
  const size_t linked = l.linked();
  const int ownGroup = l.group ? std::abs(int8_t(buffer_[start + 1])) : 0;
  // A record whose name is not text, or whose type or dimension count the format does not
  // have, is misread: its name length may be damaged, and its fields tell nothing.
  const bool plausible = Plausibility(start) == 2 && Sound(l);
  const bool fieldsSound = plausible && l.fieldsFit;
  // Where the reading taken goes on past the end that the other reading gives the record, what
  // lies between and reads as records is lost with it, and the warning names it.
  const auto passOver = [&](size_t from, size_t to) {
    if (from > start && from < to) out.passedOver = RecordsIn(from, to, uint64_t(ownGroup));
  };

  if (l.group) {
    // The link passes over the description; a link of 0 marks the last record of the section,
    // unless records follow the description.
    if (l.distance == 0 && plausible) {
      // The last group is a group all the same: only what would follow it is not read.
      Fill(start, nameLength, l, false, out);
      if (!l.fieldsFit || Plausibility(l.fieldsEnd) < 2 || Chain(l.fieldsEnd, 3, false, 0) == 0)
        ended_ = true;
      else
        pos_ = l.fieldsEnd;
      return Status::Record;
    }
    if (plausible && linkUsable && l.fieldsFit && linked == l.fieldsEnd) {
      Fill(start, nameLength, l, false, out);
      pos_ = linked;
      return Status::Record;
    }
    // Some writers give a group of no description a link of 2 and no description length: the
    // link leads to the next record, whose first byte the fields would take for the length.
    if (plausible && LinksToNextRecord(l, uint64_t(ownGroup))) {
      Fill(start, nameLength, l, true, out);
      pos_ = linked;
      return Status::Record;
    }
  } else if (fieldsSound && ((linkUsable && linked == l.fieldsEnd) || l.distance == 0)) {
    // Fields and link agree; or a link of 0, which some writers give a last record or one
    // too long for the link, and the fields decide.
    Fill(start, nameLength, l, false, out);
    pos_ = l.fieldsEnd;
    return Status::Record;
  }

  // The link and the end of the fields disagree. Records whose own fields end at their links
  // count: the reading that beats the other by them (Beats) is the record's. A damaged name
  // length moves the link and every field: another length that gives a sound record whose
  // fields end at its link wins where it beats both.
  const uint64_t own = uint64_t(ownGroup);
  int fromLink = linkUsable ? Chain(linked, 4, true, own) : 0;
  int fromFields = fieldsSound ? Chain(l.fieldsEnd, 4, true, own) : 0;
  // A link into the zeros that end the section passes over every record after this one: where
  // the fields lead to records of any kind, or to one whose name length is one off and from
  // which records follow (the next one damaged too), they are the reading that skips fewer
  // bytes.
  if (fromLink == 1 && fromFields == 0 && fieldsSound && Plausibility(linked) == 1 &&
      l.fieldsEnd < size_ && searchBudget_ >= 64) {
    searchBudget_ -= 64;
    const size_t at = l.fieldsEnd;
    if ((Plausibility(at) == 2 && Chain(at, 4, false, own) > 2) || Misnamed(at, own))
      fromFields = 2;
  } else if (fromLink == 0 && fromFields == 0 && fieldsSound && l.fieldsEnd < size_ &&
             searchBudget_ >= 64) {
    // Neither reading leads to records as they stand: fields that lead to a record whose name
    // length alone is damaged (from which records follow at another length) are the record's,
    // and so, less surely, are fields that lead to one whose link alone is (its fields lead on).
    searchBudget_ -= 64;
    if (Misnamed(l.fieldsEnd, own))
      fromFields = 2;
    else if (FieldsLeadOn(l.fieldsEnd, own))
      fromFields = 1;
  }
  const auto linkWins = [&] { return Beats(fromLink, linked, fromFields, l.fieldsEnd); };
  size_t bestLength = 0;
  Layout best;
  int fromBest = std::max(fromLink, fromFields);
  size_t bestNext = linkWins() ? linked : fromFields > 0 ? l.fieldsEnd : size_;
  const bool search = searchBudget_ >= 1024;
  if (search) searchBudget_ -= 1024;
  // Another length reads the record's first bytes after its name (its link, its type) as
  // characters of its name, or leaves its last ones out: where the stored name is made of the
  // characters writers use, a name of other characters ("UNITS!") is no better reading.
  bool storedNameWritten = true;
  for (size_t i = 0; i < nameLength && storedNameWritten; ++i)
    storedNameWritten = IsNameChar(buffer_[start + 2 + i]);
  // A last record whose link points past the section (its writer counted it from elsewhere),
  // whose name length alone is damaged (one more, one less, or its high bit) so that its type
  // or dimension count is none of the format: at its length, its fields end at the section's
  // end, and its link points past the section still.
  const auto oneOff = [&](size_t n) {
    const int stored = int8_t(buffer_[start]);
    return int(n) == std::abs(stored) + 1 || int(n) == std::abs(stored) - 1 ||
           int(n) == std::abs(int8_t(stored ^ 0x80));
  };
  const auto lastRecord = [&](size_t n, const Layout& k) {
    return oneOff(n) && !Sound(l) && k.distance > size_ - k.linkField && EndsAtTheZeros(k);
  };
  for (size_t n = 1; search && n < 128; ++n) {
    if (n == nameLength) continue;
    Layout k;
    // A parameter with a link of 0 (a last record, or one too long for its link) agrees with
    // it wherever its fields end; one whose link points past the section (a last record whose
    // writer counted it from elsewhere), where its fields end at the section's end.
    const auto agrees = [&] {
      if (LinkUsable(k)) return k.fieldsEnd == k.linked();
      return !k.group && (k.distance == 0 || lastRecord(n, k));
    };
    if (!Parse(start, n, k) || !k.fieldsFit || !agrees() || !Sound(k)) continue;
    bool printable = true, written = true;
    for (size_t i = 0; i < n && printable; ++i) {
      const uint8_t c = buffer_[start + 2 + i];
      printable = c >= 0x20 && c <= 0x7E;
      written &= IsNameChar(c);
    }
    if (storedNameWritten && !written) continue;
    int from = printable ? Chain(k.fieldsEnd, 4, true, own) : 0;
    // The record after it may have a damaged link of its own: where its fields lead on to
    // records, this length is still a reading, though any that leads to records beats it.
    if (from == 0 && written && fromBest == 0 && FieldsLeadOn(k.fieldsEnd, own)) from = 1;
    // A link of 0 agrees with any fields: such a reading takes the record from a stored link
    // that leads to records (not only to the section's end) only where more records follow it.
    if (!LinkUsable(k) && fromLink >= 2 && from <= fromLink) continue;
    // A length at which the record agrees with its link wins a tie with the reading that
    // disagrees, unless that reading skips fewer bytes.
    if (Beats(from, k.fieldsEnd, fromBest, bestNext)) {
      fromBest = from;
      bestLength = n;
      best = k;
      bestNext = k.fieldsEnd;
    }
  }
  for (size_t n = 1; search && !bestLength && fromBest == 0 && n < 128; ++n) {
    // Nothing reads at a length whose fields end at the link: the link may be damaged as well
    // (a record that comes with a wrong link, its name length damaged again; a group as well as
    // a parameter). A length at which the name is one writers give and the fields lead to
    // records is the record's.
    Layout k;
    if (n == nameLength || !Parse(start, n, k) || !k.fieldsFit || !Sound(k)) continue;
    bool written = !(buffer_[start + 2] >= '0' && buffer_[start + 2] <= '9');
    for (size_t i = 0; i < n && written; ++i) written = IsNameChar(buffer_[start + 2 + i]);
    if (!written) continue;
    const int from = Chain(k.fieldsEnd, 4, true, own);
    // Before the last record, no more can follow: at a length one off the stored one, the last
    // record's link leading to the zeros that end the section will do.
    const auto beforeTheLast = [&] {
      Layout m;
      return from == 2 && oneOff(n) &&
             Parse(k.fieldsEnd, size_t(std::abs(int8_t(buffer_[k.fieldsEnd]))), m) &&
             LinkUsable(m) && (m.linked() == size_ || Plausibility(m.linked()) == 1);
    };
    if ((from >= 3 || beforeTheLast()) && Beats(from, k.fieldsEnd, fromBest, bestNext)) {
      fromBest = from;
      bestLength = n;
      best = k;
      bestNext = k.fieldsEnd;
    }
  }
  if (bestLength) {
    Fill(start, bestLength, best, false, out);
    pos_ = best.fieldsEnd;
    // A length at which the record agrees with a link of its own is the record's; one with a
    // link of 0 may run on past records, which the stored link would have led to.
    if (!LinkUsable(best) && linkUsable) passOver(linked, pos_);
    return Status::Record;
  }
  // A record whose name is text but whose type or dimension count the format does not have
  // may still have a sound link: records of any kind after it decide too.
  const bool nameText = Plausibility(start) == 2;
  bool loose = false;
  if (fromLink == 0 && fromFields == 0 && nameText && searchBudget_ >= 64) {
    searchBudget_ -= 64;
    // Else records of any kind decide.
    fromLink = linkUsable ? Chain(linked, 4, false, 0) : 0;
    fromFields = l.fieldsFit && Sound(l) ? Chain(l.fieldsEnd, 4, false, 0) : 0;
    loose = true;
  }
  // A link that only records of any kind follow, where the values run past it, is no better
  // than the values: where records whose fields end at their links follow from a place before
  // it, the link passes over them (it comes wrong, and the type or a dimension is damaged), and
  // the record is given up so that they are read.
  const bool linkPassesOver =
      loose && linkWins() && Sound(l) && (!l.dataFits || l.dataEnd > linked) && [&] {
        const size_t next = Resync(start + 1);
        return next != 0 && next < linked;
      }();
  if (linkPassesOver) fromLink = fromFields = 0;
  if (linkWins()) {
    Fill(start, nameLength, l, true, out);
    pos_ = linked;
    if (l.group) {
      // What lies between the description and the link is passed over; a link of 2 leaves
      // no room for a description.
      if (l.fieldsFit && l.fieldsEnd < linked) {
        out.shortOfLink = linked - l.fieldsEnd;
        passOver(l.fieldsEnd, linked);
      } else if (linked > l.descAt && (!l.fieldsFit || l.fieldsEnd > linked)) {
        out.descriptionCut = true;
      }
    } else if (!Sound(l)) {
      // The link passes over the record, but no reading of its values is the file's.
      out.damaged = true;
      out.unknownLayout = true;
      out.storedDimCount = l.dimCount;
      passOver(l.linkField + 2, linked);
    } else {
      if (!l.dataFits || l.dataEnd > linked) {
        // The values run past the link: a dimension or the type is damaged.
        out.damaged = true;
      } else if (l.dataEnd < linked && l.fieldsEnd != linked) {
        // A description that the link cuts (its length reaches past the link, and what lies
        // before the link is text: no control character, bytes above 127 included) is not
        // read; else values short of the link that no description fills.
        bool text = !l.fieldsFit || l.fieldsEnd > linked;
        for (size_t i = l.dataEnd + 1; text && i < linked; ++i)
          text = buffer_[i] >= 0x20 && buffer_[i] != 0x7F;
        if (text) {
          out.descriptionCut = true;
        } else {
          out.shortOfLink = linked - l.dataEnd;
          passOver(l.fieldsFit && l.fieldsEnd < linked ? l.fieldsEnd : l.dataEnd, linked);
        }
      }
    }
    return Status::Record;
  }
  if (fromFields > 0) {
    // A damaged link: the fields give the record whole, its description too.
    Fill(start, nameLength, l, false, out);
    pos_ = l.fieldsEnd;
    // Where the link is the shorter, the link may be right and the type or a dimension damaged
    // (both may be): the records that follow the link's end then lie inside the fields as read,
    // from the values on.
    if (linkUsable) passOver(linked < pos_ && !l.group ? l.dataAt : linked, pos_);
    return Status::Record;
  }
  if (!l.group && l.fieldsFit && plausible && !linkUsable && l.distance != 0 &&
      (l.fieldsEnd == size_ || Plausibility(l.fieldsEnd) != 0)) {
    // No usable link and nothing readable after the fields: the section goes on there as far as
    // it can (a truncated section ends at the next record). Fields of a type or dimension count
    // the format does not have end nowhere in particular: such a record is given up instead.
    // A last record whose fields end inside the zeros that end the section, not at their first,
    // has a damaged type or dimension: it is named.
    Fill(start, nameLength, l, false, out);
    pos_ = l.fieldsEnd;
    out.offLink = Plausibility(l.fieldsEnd) != 2 && !EndsAtTheZeros(l);
    return Status::Record;
  }

  // The record is given up; reading goes on where records follow one another again.
  const size_t next = Resync(start + 1);
  Fill(start, nameLength, l, true, out);
  out.damaged = true;
  out.skipped = next ? next - start : size_ - start;
  out.passedOver = RecordsIn(start + 2 + nameLength, start + out.skipped, own);
  if (next == 0 && !l.fieldsFit) {
    // It runs past the section, and nothing after it reads as records: where the file goes on
    // past the section the record is skipped, else the file is cut short.
    out.runsPast = true;
    ended_ = true;
    return Status::Truncated;
  }
  if (next) {
    pos_ = next;
  } else {
    ended_ = true;
    if (out.passedOver.empty() && l.fieldsFit)
      out.restUnread =
          std::any_of(buffer_ + l.fieldsEnd, buffer_ + size_, [](uint8_t b) { return b != 0; });
  }
  return Status::Record;
}

std::vector<C3DRecord::Seen> C3DRecordReader::RecordsIn(size_t from, size_t to,
                                                        uint64_t groups) const {
  // Only what a writer's record looks like: a name of letters, digits and underscores, a group
  // record or a parameter of a group read or seen here, and a type and dimensions of the format
  // whose fields lead to another record, or a link that does (a record whose type is damaged).
  // Numbers and label text seldom pass all of them.
  std::vector<C3DRecord::Seen> seen;
  // The start of a record: its name and its group as above (known: the groups seen).
  const auto starts = [&](size_t at, uint64_t known) {
    const size_t length = size_t(std::abs(int8_t(buffer_[at])));
    const int id = int8_t(buffer_[at + 1]);
    bool name = length >= 1 && length <= 32 && id != 0 && at + 2 + length <= to;
    for (size_t i = 0; name && i < length; ++i) {
      const uint8_t c = buffer_[at + 2 + i];
      name = IsNameChar(c) && (i > 0 || c < '0' || c > '9');  // no digit first
    }
    return name && (id < 0 || declared_[id] || AmongGroups(known, id));
  };
  for (size_t at = from; at + 4 <= to;) {
    const size_t length = size_t(std::abs(int8_t(buffer_[at])));
    const int id = int8_t(buffer_[at + 1]);
    Layout l;
    const bool name = starts(at, groups) && Parse(at, length, l);
    // A group's own parameters may follow it.
    const uint64_t known = id < 0 ? groups << 8 | uint64_t(-id) : groups;
    const bool fields = name && Sound(l) && l.fieldsFit;
    // Where its link or its fields lead: to the end of the bytes, to the start of a record, or
    // to the section's end; by the fields, only where they hold a description of text (the
    // zeros that pad the section are a large target for a description length read from bytes
    // that only look like a record).
    const auto leads = [&](size_t next, bool byFields) {
      if (next == to) return true;
      if (next + 4 > to || next <= at) return false;
      if (buffer_[next] != 0) return starts(next, known);
      // The section's end: zeros up to the end of the block (the first few looked at, so that
      // a hostile range of records that lead into zeros costs no scan of a block each).
      const size_t zeros =
          std::min(size_, std::min(next + 16, (next / kBlockSize + 1) * kBlockSize));
      for (size_t i = next; i < zeros; ++i)
        if (buffer_[i] != 0) return false;
      if (!byFields) return true;
      for (size_t i = l.descAt + 1; i < l.fieldsEnd; ++i)
        if (buffer_[i] < 0x20) return false;
      return true;
    };
    const bool linkLeads = name && LinkUsable(l) && leads(l.linked(), false);
    // One whose fields run on past the bytes, with no link that leads inside them, is the
    // last: the reading goes on inside it.
    const bool last = fields && l.fieldsEnd > to && !linkLeads;
    const bool fieldsLead = fields && (leads(l.fieldsEnd, true) || l.fieldsEnd == l.linked());
    if (!last && !fieldsLead && !linkLeads) {
      ++at;
      continue;
    }
    seen.push_back({id < 0, std::abs(id),
                    std::string(reinterpret_cast<const char*>(buffer_ + at + 2), length)});
    if (last) break;
    groups = known;
    // Where both lead, the nearer passes over fewer bytes: a damaged link or a damaged
    // dimension makes the other one long.
    if (fieldsLead && linkLeads)
      at = std::min(l.fieldsEnd, l.linked());
    else
      at = fieldsLead ? l.fieldsEnd : l.linked();
  }
  return seen;
}

bool C3DRecordReader::Misnamed(size_t at, uint64_t own) const {
  if (at >= size_) return false;
  const int stored = std::abs(int8_t(buffer_[at]));
  // One more or one less, or its high bit changed (a locked record's length reads as another).
  for (const int n : {stored - 1, stored + 1, std::abs(int8_t(buffer_[at] ^ 0x80))}) {
    Layout k;
    if (n < 1 || n == stored || !Parse(at, size_t(n), k) || !Sound(k) || !k.fieldsFit ||
        !LinkUsable(k) || k.fieldsEnd != k.linked())
      continue;
    bool written = true;
    for (int i = 0; i < n && written; ++i) written = IsNameChar(buffer_[at + 2 + size_t(i)]);
    // The last record of the section: its fields end at its link, and the link at the zeros
    // that end the section.
    if (written && (Chain(k.fieldsEnd, 3, true, own) >= 2 || Plausibility(k.fieldsEnd) == 1))
      return true;
  }
  return false;
}

bool C3DRecordReader::LinksToNextRecord(const Layout& l, uint64_t own) const {
  if (!l.group || l.distance != 2) return false;
  const size_t next = l.linked();
  if (next == size_ || Plausibility(next) == 1) return true;
  return Plausibility(next) == 2 && Chain(next, 3, false, own) >= 2;
}

bool C3DRecordReader::FieldsLeadOn(size_t at, uint64_t own) const {
  if (Plausibility(at) != 2) return false;
  Layout k;
  if (!Parse(at, size_t(std::abs(int8_t(buffer_[at]))), k) || !Sound(k) || !k.fieldsFit)
    return false;
  const int id = std::abs(int8_t(buffer_[at + 1]));
  if (!k.group && !declared_[id] && id >= 0x20 && !AmongGroups(own, id)) return false;
  bool written = true;
  for (size_t i = 0; i < size_t(std::abs(int8_t(buffer_[at]))) && written; ++i)
    written = IsNameChar(buffer_[at + 2 + i]);
  return written && Chain(k.fieldsEnd, 3, true, k.group ? own << 8 | uint64_t(id) : own) >= 2;
}

bool C3DRecordReader::ReadZeroLength(size_t at, C3DRecord& out) {
  if (searchBudget_ < 1024) return false;
  searchBudget_ -= 1024;
  const int id = int8_t(buffer_[at + 1 < size_ ? at + 1 : at]);
  // A parameter of a group no record declares may be read on only where its number is one
  // that such parameters have (below the characters), and records follow it.
  const bool undeclared = id > 0 && !declared_[id];
  if (id == 0 || (undeclared && id >= 0x20)) return false;
  const uint64_t own = uint64_t(id < 0 ? -id : 0);
  Layout best;
  size_t bestLength = 0, bestNext = size_;
  int fromBest = 0;
  for (size_t n = 1; n < 128; ++n) {
    Layout k;
    if (!Parse(at, n, k) || !Sound(k) || !k.fieldsFit || !LinkUsable(k) ||
        k.fieldsEnd != k.linked())
      continue;
    bool written = true;
    for (size_t i = 0; i < n && written; ++i) written = IsNameChar(buffer_[at + 2 + i]);
    if (!written) continue;
    const int from = Chain(k.fieldsEnd, 4, true, own);
    if (from > (undeclared ? 2 : 0) && Beats(from, k.fieldsEnd, fromBest, bestNext)) {
      fromBest = from;
      bestLength = n;
      best = k;
      bestNext = k.fieldsEnd;
    }
  }
  if (!bestLength) return false;
  Fill(at, bestLength, best, false, out);
  out.zeroLength = true;
  pos_ = best.fieldsEnd;
  return true;
}

int C3DRecordReader::Plausibility(size_t at) const {
  if (at >= size_) return 0;
  const int length = std::abs(int8_t(buffer_[at]));
  if (length == 0) {
    // The end of the section is padded with zeros to its block's end; a zero byte amid other
    // bytes (a high byte of a number, a text's end) is no end.
    const size_t blockEnd = std::min(size_, (at / kBlockSize + 1) * kBlockSize);
    for (size_t i = at; i < blockEnd; ++i)
      if (buffer_[i] != 0) return 0;
    return 1;
  }
  if (size_ - at < size_t(length) + 4 || buffer_[at + 1] == 0) return 0;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = buffer_[at + 2 + size_t(i)];
    if (c < 0x20 || c > 0x7E) return 0;
  }
  return 2;
}

C3DRecordWriter::C3DRecordWriter() {
  bytes_ = {1, 80, 0, 84};
}

void C3DRecordWriter::PutName(int length, int id, const std::string& name) {
  bytes_.push_back(uint8_t(int8_t(length)));
  bytes_.push_back(uint8_t(int8_t(id)));
  bytes_.insert(bytes_.end(), name.begin(), name.begin() + std::abs(length));
}

namespace {
// A description holds at most 255 characters (its length is one byte).
void PutDescription(std::vector<uint8_t>& bytes, const std::string& description) {
  const size_t n = std::min<size_t>(description.size(), 255);
  bytes.push_back(uint8_t(n));
  bytes.insert(bytes.end(), description.begin(), description.begin() + long(n));
}
}  // namespace

void C3DRecordWriter::Group(int number, const std::string& name, const std::string& given,
                            bool locked) {
  Kept kept{given, locked};
  if (kept_ && kept_(0, name, kept) && !given.empty()) kept.description = given;
  const std::string& description = kept.description;
  const int length = int(name.size() < 127 ? name.size() : 127);
  PutName(kept.locked ? -length : length, -number, name);
  uint8_t word[2];
  EncodeU16(word, uint16_t(3 + std::min<size_t>(description.size(), 255)));
  bytes_.insert(bytes_.end(), word, word + 2);
  PutDescription(bytes_, description);
}

void C3DRecordWriter::Parameter(int group, const std::string& name, int type,
                                const std::vector<int>& dims, const void* data, bool locked,
                                const std::string& given) {
  Kept kept{given, locked};
  if (kept_ && kept_(group, name, kept) && !given.empty()) kept.description = given;
  KeptParameter(group, name, type, dims, data, kept.locked, kept.description);
}

void C3DRecordWriter::KeptParameter(int group, const std::string& name, int type,
                                    const std::vector<int>& dims, const void* data, bool locked,
                                    const std::string& description) {
  const int length = int(name.size() < 127 ? name.size() : 127);
  PutName(locked ? -length : length, group, name);
  size_t elements = 1;
  for (int d : dims) elements *= size_t(d);
  const size_t dataBytes = elements * size_t(std::abs(type));
  const size_t link = 5 + dims.size() + dataBytes + std::min<size_t>(description.size(), 255);
  uint8_t word[2];
  EncodeU16(word, uint16_t(link <= 0xFFFF ? link : 0));
  bytes_.insert(bytes_.end(), word, word + 2);
  bytes_.push_back(uint8_t(int8_t(type)));
  bytes_.push_back(uint8_t(dims.size()));
  for (int d : dims) bytes_.push_back(uint8_t(d));
  lastData_ = bytes_.size();
  const uint8_t* src = static_cast<const uint8_t*>(data);
  if (type == 2) {
    for (size_t i = 0; i < elements; ++i) {
      int16_t v;
      memcpy(&v, src + 2 * i, 2);
      EncodeU16(word, uint16_t(v));
      bytes_.insert(bytes_.end(), word, word + 2);
    }
  } else if (type == 4) {
    for (size_t i = 0; i < elements; ++i) {
      float v;
      memcpy(&v, src + 4 * i, 4);
      uint8_t f[4];
      EncodeF32(f, v);
      bytes_.insert(bytes_.end(), f, f + 4);
    }
  } else if (src) {
    bytes_.insert(bytes_.end(), src, src + dataBytes);
  } else {
    bytes_.insert(bytes_.end(), dataBytes, 0);
  }
  PutDescription(bytes_, description);
}

void C3DRecordWriter::Int16(int group, const std::string& name, int value, bool locked) {
  const int16_t v = int16_t(value);
  Parameter(group, name, 2, {}, &v, locked);
}

void C3DRecordWriter::Float(int group, const std::string& name, float value, bool locked) {
  Parameter(group, name, 4, {}, &value, locked);
}

void C3DRecordWriter::Int16Array(int group, const std::string& name,
                                 const std::vector<int16_t>& values, bool locked) {
  Parameter(group, name, 2, {int(values.size())}, values.data(), locked);
}

void C3DRecordWriter::FloatArray(int group, const std::string& name,
                                 const std::vector<float>& values, std::vector<int> dims,
                                 bool locked) {
  Parameter(group, name, 4, dims, values.data(), locked);
}

void C3DRecordWriter::String(int group, const std::string& name, const std::string& text,
                             bool locked) {
  if (name.empty() || text.empty()) return;
  if (text.size() <= 255) {
    Parameter(group, name, -1, {int(text.size())}, text.data(), locked);
    return;
  }
  // One dimension holds at most 255 characters: a longer text becomes rows of 255, the last
  // one blank-padded, which read back as one value.
  size_t rows = (text.size() + 254) / 255;
  if (rows > 255) rows = 255;  // 65025 characters at most
  std::string padded = text;
  padded.resize(rows * 255, ' ');
  Parameter(group, name, -1, {255, int(rows)}, padded.data(), locked);
}

void C3DRecordWriter::PadToBlock() {
  const size_t rem = bytes_.size() % kBlockSize;
  if (rem) bytes_.resize(bytes_.size() + (kBlockSize - rem), 0);
}

void C3DRecordWriter::PatchU16(size_t offset, uint16_t value) {
  EncodeU16(&bytes_[offset], value);
}

}  // namespace c3d
