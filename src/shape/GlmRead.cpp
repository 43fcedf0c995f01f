// Reading an OBJ model and its MTL material libraries in two passes over the file's words:
// the counting pass sizes every array, the filling pass stores the elements.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "shape/GlmModel.h"

namespace {

// White space of the C locale, without a call per character.
bool IsSpace(char c) {
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Words separated by white space of any kind (line ends included), of any length.
class WordStream {
 public:
  // Keeps pointers into the text and no copy, so the string must outlive the stream and stay
  // unchanged.
  explicit WordStream(const std::string& text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}
  void Rewind() { p_ = begin_; }
  bool Next(std::string& word) {
    while (p_ < end_ && IsSpace(*p_)) ++p_;
    if (p_ == end_) return false;
    const char* start = p_;
    while (p_ < end_ && !IsSpace(*p_)) ++p_;
    word.assign(start, p_);
    return true;
  }
  bool Peek(std::string& word) {
    const char* keep = p_;
    const bool got = Next(word);
    p_ = keep;
    return got;
  }
  // The rest of the current line, without its end; the line end is consumed.
  std::string RestOfLine() {
    // Starts right behind the last word read. After a lone "g" that is the line end, so the result
    // is empty and the next line stays untouched. A carriage return before the line feed remains
    // in the text; FirstWord cuts it off.
    const char* start = p_;
    while (p_ < end_ && *p_ != '\n') ++p_;
    std::string rest(start, p_);
    if (p_ < end_) ++p_;
    return rest;
  }
  void SkipLine() {
    while (p_ < end_ && *p_ != '\n') ++p_;
    if (p_ < end_) ++p_;
  }
  // The next word when it begins with a number (consumed), else 0 (left in place).
  float Number() {
    std::string word;
    double value;
    // Words run across line ends, so a short "v 1 2" finds the next line's keyword here: the
    // missing z becomes 0 and the keyword stays for the caller's loop.
    if (!Peek(word) || !platform::ParseDouble(word.c_str(), value)) return 0;
    Next(word);
    return static_cast<float>(value);
  }

 private:
  const char* begin_;
  const char* p_;
  const char* end_;
};

// The first word of a text; empty when it has none.
std::string FirstWord(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  size_t stop = start;
  while (stop < text.size() && !IsSpace(text[stop])) ++stop;
  return text.substr(start, stop - start);
}

// Corner forms of a face, decided by its first corner.
enum class Form { kNone, kV, kVT, kVTN, kVN };

struct Corner {
  long long v = 0, t = 0, n = 0;
};

// Integers separated by single "/" (or "//" for kVN) making up the whole word.
bool ParseCorner(const std::string& word, Form form, Corner& c) {
  const char* p = word.c_str();
  auto integer = [&p](long long& value) {
    // Refuses an empty rest, so "3/" does not pass as a corner with a texture index.
    if (!*p || IsSpace(*p)) return false;
    const char* end;
    if (!platform::ParseInteger(p, value, &end)) return false;
    p = end;
    return true;
  };
  auto slash = [&p](const char* s) {
    const size_t n = std::strlen(s);
    if (std::strncmp(p, s, n) != 0) return false;
    p += n;
    return true;
  };
  bool ok = false;
  switch (form) {
    case Form::kV:
      ok = integer(c.v);
      break;
    case Form::kVT:
      ok = integer(c.v) && slash("/") && integer(c.t);
      break;
    case Form::kVTN:
      ok = integer(c.v) && slash("/") && integer(c.t) && slash("/") && integer(c.n);
      break;
    case Form::kVN:
      ok = integer(c.v) && slash("//") && integer(c.n);
      break;
    case Form::kNone:
      break;
  }
  // The whole word must be used up: "3/4/5" fails as kVT and passes only as kVTN. A failed parse
  // may already have written part of c, so callers use it only on success.
  return ok && *p == '\0';
}

// Finds the one form that fits the whole word: "7//3" is kVN, "7/2/3" kVTN, "7/2" kVT and "7" kV,
// while "7/" is none.
Form FormOf(const std::string& word) {
  Corner c;
  if (word.find("//") != std::string::npos)
    return ParseCorner(word, Form::kVN, c) ? Form::kVN : Form::kNone;
  for (Form f : {Form::kVTN, Form::kVT, Form::kV}) {
    if (ParseCorner(word, f, c)) return f;
  }
  return Form::kNone;
}

// The corners of a face: the first decides the form, the others follow while they convert.
Form ReadCorners(WordStream& in, std::vector<Corner>& corners) {
  corners.clear();
  std::string word;
  if (!in.Peek(word)) return Form::kNone;
  const Form form = FormOf(word);
  if (form == Form::kNone) return form;
  Corner c;
  // A word that does not fit the form ends the face and stays in the stream. Line ends do not
  // count, so a face may continue on the next line, and the next keyword stops it.
  while (in.Peek(word) && ParseCorner(word, form, c)) {
    in.Next(word);
    corners.push_back(c);
  }
  return form;
}

// The first of several equal names wins. An unknown name gives 0, which is the "default" entry
// when a library was read.
std::uint32_t MaterialIndex(GlmModel* model, const std::string& name) {
  for (std::uint32_t i = 0; i < model->nummaterials; ++i) {
    if (model->materials[i].name == name) return i;
  }
  std::printf("_glmFindMaterial():  can't find material \"%s\".\n", name.c_str());
  return 0;
}

// Counts with the same word handling that FillPass uses. The two must consume the stream alike,
// because the filling pass writes into arrays of exactly these sizes.
void FirstPass(GlmModel* model, WordStream& in) {
  // Faces ahead of the first "g" line go into this group.
  GlmGroup* group = _glmGroupFor(model, "default");
  std::string word;
  std::vector<Corner> corners;
  while (in.Next(word)) {
    switch (word[0]) {
      case '#':
        in.SkipLine();
        break;
      case 'v':
        if (word == "v") {
          ++model->numvertices;
          // The numbers are consumed, not stored, so that the loop does not meet them as keywords.
          for (int k = 0; k < 3; ++k) in.Number();
        } else if (word == "vn") {
          ++model->numnormals;
          for (int k = 0; k < 3; ++k) in.Number();
        } else if (word == "vt") {
          ++model->numtexcoords;
          for (int k = 0; k < 2; ++k) in.Number();
        } else {
          std::printf("_glmFirstPass(): Unknown token \"%s\".\n", word.c_str());
        }
        break;
      case 'm': {
        const std::string name = FirstWord(in.RestOfLine());
        // Libraries are read during counting, so the materials are complete when FillPass looks up
        // names. A later library replaces an earlier one.
        if (!name.empty()) _glmReadMTL(model, name);
        break;
      }
      case 'g': {
        const std::string name = FirstWord(in.RestOfLine());
        group = _glmGroupFor(model, name.empty() ? "g" : name);
        break;
      }
      case 'f':
        ReadCorners(in, corners);
        if (corners.size() >= 3) {
          // A polygon of n corners becomes n - 2 triangles: five corners give three.
          const auto fan = static_cast<std::uint32_t>(corners.size() - 2);
          model->numtriangles += fan;
          group->numtriangles += fan;
        }
        break;
      default:
        in.SkipLine();
        break;
    }
  }
  for (GlmGroup& g : model->groups) {
    g.triangles.reserve(g.numtriangles);
    // The count served to reserve memory; FillPass counts again, since it may leave out faces that
    // were counted here.
    g.numtriangles = 0;
  }
}

// A 1-based index, negative ones counted back from the elements read so far; 0 when it names
// none of the count elements.
std::uint32_t Resolve(long long index, std::uint32_t readSoFar, std::uint32_t count) {
  // With 10 elements read, -1 becomes 10, -10 becomes 1 and -11 becomes 0, which is refused.
  // Positive indices are checked against the whole file's count, so they may name elements that
  // come later.
  if (index < 0) index += static_cast<long long>(readSoFar) + 1;
  return index >= 1 && index <= count ? static_cast<std::uint32_t>(index) : 0;
}

void FillPass(GlmModel* model, WordStream& in) {
  // v, n and t are the next free positions, starting at 1 because position 0 is unused; each less
  // 1 is the number read so far.
  std::uint32_t v = 1, n = 1, t = 1, material = 0;
  std::uint32_t filled = 0;
  GlmGroup* group = _glmGroupFor(model, "default");
  std::string word;
  std::vector<Corner> corners;
  while (in.Next(word)) {
    switch (word[0]) {
      case 'v':
        if (word == "v") {
          for (int k = 0; k < 3; ++k) model->vertices[3 * v + k] = in.Number();
          ++v;
        } else if (word == "vn") {
          for (int k = 0; k < 3; ++k) model->normals[3 * n + k] = in.Number();
          ++n;
        } else if (word == "vt") {
          for (int k = 0; k < 2; ++k) model->texcoords[2 * t + k] = in.Number();
          ++t;
        }
        break;
      case 'g': {
        const std::string name = FirstWord(in.RestOfLine());
        group = _glmGroupFor(model, name.empty() ? "g" : name);
        group->material = material;
        break;
      }
      case 'u': {
        material = MaterialIndex(model, FirstWord(in.RestOfLine()));
        // A group has a single material, so the last one set applies to all its triangles,
        // including those already added.
        group->material = material;
        break;
      }
      case 'f': {
        const Form form = ReadCorners(in, corners);
        if (corners.size() < 3) break;
        // Every index of the face must name an element, or the face is left out.
        std::vector<GlmTriangle> fan(corners.size() - 2);
        std::vector<std::uint32_t> vi(corners.size()), ti(corners.size()), ni(corners.size());
        bool valid = true;
        for (size_t k = 0; k < corners.size() && valid; ++k) {
          vi[k] = Resolve(corners[k].v, v - 1, model->numvertices);
          valid = vi[k] != 0;
          if (form == Form::kVT || form == Form::kVTN) {
            ti[k] = Resolve(corners[k].t, t - 1, model->numtexcoords);
            valid = valid && ti[k] != 0;
          }
          if (form == Form::kVN || form == Form::kVTN) {
            ni[k] = Resolve(corners[k].n, n - 1, model->numnormals);
            valid = valid && ni[k] != 0;
          }
        }
        // Nothing has been stored up to here, so a refused face leaves no trace. The size test
        // keeps the fan within the array allocated from the first count.
        if (!valid || filled + fan.size() > model->triangles.size()) break;
        for (size_t k = 2; k < corners.size(); ++k) {
          GlmTriangle& tri = model->triangles[filled];
          // Every triangle of the fan starts at corner 0, which keeps the polygon's winding: four
          // corners give 0 1 2 and 0 2 3.
          const size_t c[3] = {0, k - 1, k};
          for (int j = 0; j < 3; ++j) {
            tri.vindices[j] = vi[c[j]];
            // Without texture or normal indices in the face these stay 0, the unused position.
            tri.tindices[j] = ti[c[j]];
            tri.nindices[j] = ni[c[j]];
          }
          group->triangles.push_back(filled);
          ++group->numtriangles;
          ++filled;
        }
        break;
      }
      default:
        in.SkipLine();
        break;
    }
  }
  // Faces left out make the total smaller than the first count. The group lists hold only numbers
  // below filled, so cutting the array keeps them valid.
  model->numtriangles = filled;
  model->triangles.resize(filled);
}

}  // namespace

float _glmParseFloat(const char* word) {
  return static_cast<float>(platform::CAtof(word));
}

GlmGroup* _glmGroupFor(GlmModel* model, const std::string& name) {
  const auto found = model->groupByName.find(name);
  if (found != model->groupByName.end()) return found->second;
  // List nodes never move, so the pointers in groupByName and those held by the passes survive
  // further insertions. Copying a model would leave the copied map pointing into the source's
  // groups.
  model->groups.emplace_front();
  GlmGroup* group = &model->groups.front();
  group->name = name;
  model->groupByName.emplace(name, group);
  ++model->numgroups;
  return group;
}

void _glmReadMTL(GlmModel* model, const std::string& name) {
  // The library is looked for beside the model: "a/b/x.obj" naming "m.mtl" gives "a/b/m.mtl". A
  // path without a slash uses the name alone.
  const size_t slash = model->pathname.rfind('/');
  const std::string path =
      (slash == std::string::npos ? std::string() : model->pathname.substr(0, slash + 1)) + name;
  model->mtllibname = name;
  // Cleared before the file is opened, so a library that cannot be read leaves the model without
  // materials.
  model->materials.clear();
  model->nummaterials = 0;
  std::string text;
  if (!platform::ReadWholeFile(path, text)) {
    std::printf("_glmReadMTL() failed: can't open material file << %s\n", path.c_str());
    return;
  }
  WordStream in(text);
  std::string word;
  // Starts at 1 for the "default" material at index 0, which also takes properties that come
  // before the first named material.
  std::uint32_t count = 1;
  while (in.Next(word)) {
    if (word[0] == 'n') ++count;
    in.SkipLine();
  }
  model->materials.assign(count, GlmMaterial());
  model->materials[0].name = "default";
  model->nummaterials = count;

  in.Rewind();
  std::uint32_t current = 0;
  while (in.Next(word)) {
    switch (word[0]) {
      case 'n':
        if (current + 1 < count)
          model->materials[++current].name = FirstWord(in.RestOfLine());
        else
          in.SkipLine();
        break;
      case 'K': {
        GlmMaterial& m = model->materials[current];
        // A lone "K" has the terminating null as word[1] and selects nothing. Only three
        // components are read, so alpha keeps its 1.
        float* colour = word[1] == 'a'   ? m.ambient
                        : word[1] == 'd' ? m.diffuse
                        : word[1] == 's' ? m.specular
                                         : nullptr;
        if (colour) {
          for (int k = 0; k < 3; ++k) colour[k] = in.Number();
        }
        // Number leaves a word it cannot use in place, along with the line end before it, so a
        // line with too few values is still finished here without losing the next one.
        in.SkipLine();
        break;
      }
      case 'N':
        // Only Ns is the shininess: Ni is the refraction index, which is not drawn.
        if (word == "Ns") model->materials[current].shininess = in.Number() / 1000.0f * 128.0f;
        in.SkipLine();
        break;
      default:
        in.SkipLine();
        break;
    }
  }
}

// The caller owns the returned model and releases it with glmFree. Bad faces and missing material
// libraries do not make the read fail.
GlmModel* glmReadOBJ(const char* path, std::string* reason) {
  std::string text;
  if (!path || !platform::ReadWholeFile(path, text)) {
    std::printf("glmReadOBJ() failed: can't open data file %s\n", path ? path : "");
    if (reason) *reason = "The file cannot be opened";
    return nullptr;
  }
  GlmModel* model = new GlmModel;
  model->pathname = path;
  WordStream in(text);
  FirstPass(model, in);
  if (model->numvertices == 0) {
    std::printf("glmReadOBJ() failed: no vertex in data file %s\n", path);
    if (reason) *reason = "The file holds no vertices";
    glmFree(model);
    return nullptr;
  }

  model->vertices.assign(3 * (static_cast<size_t>(model->numvertices) + 1), 0.0f);
  model->triangles.assign(model->numtriangles, GlmTriangle());
  // Normals and texture coordinates stay empty when the file has none, and glmDraw tests for just
  // that before using a mode.
  if (model->numnormals) model->normals.assign(3 * (size_t{model->numnormals} + 1), 0.0f);
  if (model->numtexcoords) model->texcoords.assign(2 * (size_t{model->numtexcoords} + 1), 0.0f);
  in.Rewind();
  FillPass(model, in);
  return model;
}

void glmFree(GlmModel* model) {
  delete model;
}
